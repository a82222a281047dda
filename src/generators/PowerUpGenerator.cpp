/*
 * Runs a drop cycle built on delayed calls. StartPowerUpGeneration schedules GeneratePowerUps,
 * which announces a few places and schedules itself again. Each successful Announce adds a place
 * to the `locations` queue and schedules one CreatePowerUp, which takes the oldest place, draws a
 * template and sets up the new object's expiry and arrow. Queue and calls must stay in step, one
 * entry for each pending call; cancelling the calls leaves entries behind, which the next start
 * clears.
 */
#include "generators/PowerUpGenerator.h"

#include "flow/GamePlayManager.h"
#include "pickups/PowerUp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "player/Player.h"
#include "ui/PointerManager.h"

void PowerUpGenerator::Describe(Platform::TypeBuilder<PowerUpGenerator>& t) {
    t.Field("powerUps", &PowerUpGenerator::powerUps);
    t.Field("pointerManager", &PowerUpGenerator::pointerManager);
    t.Field("locationGlow", &PowerUpGenerator::locationGlow);
    t.Field("expiryTime", &PowerUpGenerator::expiryTime);
    t.Field("blinkTime", &PowerUpGenerator::blinkTime);
    t.Field("minTime", &PowerUpGenerator::minTime);
    t.Field("maxTime", &PowerUpGenerator::maxTime);
    t.Field("spellPrct", &PowerUpGenerator::spellPrct);
    t.Field("protonPrct", &PowerUpGenerator::protonPrct);
    t.Field("rocketPrct", &PowerUpGenerator::rocketPrct);
    t.Field("sniperPrct", &PowerUpGenerator::sniperPrct);
    t.Field("fireballPrct", &PowerUpGenerator::fireballPrct);
    t.Field("grenadePrct", &PowerUpGenerator::grenadePrct);
    t.Field("mediumBulletPrct", &PowerUpGenerator::mediumBulletPrct);
    t.Field("healthPowerupPrct", &PowerUpGenerator::healthPowerupPrct);
    t.Field("gamePlayManager", &PowerUpGenerator::gamePlayManager);
    // GeneratePowerUps and CreatePowerUp are also passed to Invoke as strings below, so a rename
    // must change both places.
    t.Operation("StartPowerUpGeneration", &PowerUpGenerator::StartPowerUpGeneration);
    t.Operation("GeneratePowerUps", &PowerUpGenerator::GeneratePowerUps);
    t.Operation("CreatePowerUp", &PowerUpGenerator::CreatePowerUp);
}

PowerUp* PowerUpGenerator::LastPowerUp() const {
    return powerUp.Get();
}

// Without a game manager the level is 0, which StartPowerUpGeneration takes as no drops.
int PowerUpGenerator::LevelNumber() const {
    if (const GamePlayManager* game = gamePlayManager.Get())
        return game->GetCurrLevel();
    if (const GamePlayManager* game = GamePlayManager::Instance())
        return game->GetCurrLevel();
    return 0;
}

void PowerUpGenerator::StartPowerUpGeneration() {
    // Places announced in an earlier level lost their power-ups when that level's calls were
    // cancelled; they may lie inside a wall of this scene.
    locations.clear();
    warnedNoPlace = false;
    if (LevelNumber() > 0)
        Invoke("GeneratePowerUps", FirstDropDelay);
}

void PowerUpGenerator::GeneratePowerUps() {
    for (int i = 0; i < PowerUpsPerDrop; ++i)
        Announce();
    // Scheduled even when no place was found. At the default pause of 6 to 10 s, the three
    // power-ups of a drop, due after 2 s, come before the next places are queued.
    Invoke("GeneratePowerUps", engine().random().Range(minTime, maxTime));
}

bool PowerUpGenerator::FindWalkablePlace(const Platform::GridGraph& grid, Platform::Random& random,
                                         glm::vec3& out) {
    const int width = grid.Width();
    const int depth = grid.Depth();
    // With half the nodes walkable the first few draws nearly always hit; with one in 300
    // walkable, all 300 miss about 37 times in 100 and the scan below decides.
    for (int draw = 0; draw < MaxRandomDraws; ++draw) {
        const int x = random.RangeInclusive(0, width - 1);
        const int z = random.RangeInclusive(0, depth - 1);
        if (grid.Walkable(x, z)) {
            out = grid.WorldPosition(x, z);
            return true;
        }
    }
    // Mostly walls: walk the whole grid once from a random node, so the answer is still spread out.
    const int count = grid.NodeCount();
    const int start = random.Range(0, count);
    // Wraps round so that every node can be reached once: with 100 nodes and start 97 the order is
    // 97, 98, 99, 0, 1 and so on.
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (grid.Walkable(index)) {
            // Node indices run along x first: at width 10, index 37 is x 7, z 3.
            out = grid.WorldPosition(index % width, index / width);
            return true;
        }
    }
    return false;
}

void PowerUpGenerator::Announce() {
    Platform::GridGraph* grid = nullptr;
    if (auto* navigation = engine().FindSystem<Platform::NavigationSystem>())
        grid = navigation->Graph();
    glm::vec3 place{0};
    if (grid == nullptr || !FindWalkablePlace(*grid, engine().random(), place)) {
        if (!warnedNoPlace)
            Platform::Log::Warning("PowerUpGenerator: level {} has {}; no power-ups are dropped in it",
                                   LevelNumber(),
                                   grid == nullptr ? "no navigation grid" : "no walkable node");
        warnedNoPlace = true;
        return;
    }
    place.y = GlowHeight;
    loc = place;
    locations.push_back(place);
    // The glow is optional: without a template the place still gets its power-up. With one, it
    // outlasts the power-up's arrival by half a second.
    if (const Platform::GameObject* glow = locationGlow.Get()) {
        Platform::GameObject& shown = engine().Instantiate(*glow, place, glow->transform().Rotation());
        engine().Destroy(shown, GlowSeconds);
    }
    Invoke("CreatePowerUp", AppearDelay);
    OnPowerUpAnnounced.Raise(place);
}

// Example with spellPrct 10, protonPrct 20, rocketPrct 5 and the rest 0: a draw of 7 gives 7
// (spell), 25 gives 5 (proton), 32 gives 6 (rocket), and 80 lies past the ranges and gives 0.
int PowerUpGenerator::TemplateIndexFor(int r) const {
    if (r >= 1 && r <= spellPrct)
        return 7;
    struct Range {
        int index;
        int width;
    };
    const Range ranges[] = {{5, protonPrct},   {6, rocketPrct},  {1, sniperPrct},
                            {2, fireballPrct}, {3, grenadePrct}, {4, mediumBulletPrct}};
    int from = spellPrct;
    for (const Range& range : ranges) {
        // A negative percentage counts as 0; otherwise it would pull the later ranges down.
        const int width = range.width > 0 ? range.width : 0;
        if (r >= from && r < from + width)
            return range.index;
        from += width;
    }
    return 0;
}

void PowerUpGenerator::CreatePowerUp() {
    if (locations.empty()) {
        Platform::Log::Warning(
            "PowerUpGenerator: a power-up is due but no place was announced; none is made");
        return;
    }
    loc = locations.front();
    // Taken off before the template checks, so a call that places nothing still uses up its own
    // place and the later calls keep theirs.
    locations.pop_front();
    loc.y = PowerUpHeight;

    const int index = TemplateIndexFor(engine().random().RangeInclusive(1, 100));
    const Platform::GameObject* first = !powerUps.empty() ? powerUps[0].Get() : nullptr;
    const Platform::GameObject* chosen =
        index < static_cast<int>(powerUps.size()) ? powerUps[static_cast<std::size_t>(index)].Get() : nullptr;
    if (chosen == nullptr) {
        Platform::Log::Warning("PowerUpGenerator: no power-up template {}; template 0 is placed instead",
                               index);
        chosen = first;
    }
    if (chosen == nullptr) {
        Platform::Log::Error("PowerUpGenerator: no power-up template 0; nothing is placed");
        return;
    }
    // Every kind is turned like template 0 when that one is set; the chosen template's own
    // rotation counts only without it.
    const glm::quat rotation =
        first != nullptr ? first->transform().Rotation() : chosen->transform().Rotation();
    Platform::GameObject& made = engine().Instantiate(*chosen, loc, rotation);
    PowerUp* placed = made.GetComponent<PowerUp>();
    // The object is already in the scene at this point, so it has to be destroyed; `powerUp` still
    // refers to the earlier one.
    if (placed == nullptr) {
        Platform::Log::Error("PowerUpGenerator: template '{}' carries no PowerUp; it is removed",
                             made.Name());
        engine().Destroy(made);
        return;
    }
    powerUp = placed;
    placed->SetExpiryTime(expiryTime, blinkTime);
    PointerManager* pointers = pointerManager.Get();
    if (pointers == nullptr)
        pointers = PointerManager::Instance();
    if (pointers != nullptr) {
        Player* hero = Player::Instance();
        Platform::GameObject* arrow =
            hero != nullptr ? pointers->CreatePointer(&hero->transform(), &made.transform(),
                                                      TargetPointerType::POWERUP_POINTER)
                            : pointers->CreatePointer(&made.transform(), TargetPointerType::POWERUP_POINTER);
        // Named apart from the enemies' arrows, so that what the screen shows says which is which.
        if (arrow != nullptr)
            arrow->SetName(PointerName);
        placed->SetPointer(arrow);
    }
    // Raised last, so listeners get a power-up whose expiry time and arrow have been handed over.
    OnPowerUpCreated.Raise(*placed);
}

GA_REGISTER_COMPONENT(PowerUpGenerator)
