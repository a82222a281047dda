#pragma once
// Drops power-ups at random walkable places of a level while it is played: every pause of `minTime`
// to `maxTime` seconds three places are announced by a glow (shown 2.5 s), and two seconds later a
// power-up of a kind drawn from the percentage table appears at each, in the order announced. Each
// expires on its own (PowerUp::SetExpiryTime) and gets an edge arrow from the hero.
//
// Start and stop: the session controller calls StartPowerUpGeneration when a game or boss scene has
// loaded, and stops the cycle by cancelling this component's delayed calls (win, defeat, menu). A
// start forgets the places announced before it, so a power-up only ever appears under a glow of the
// level it is in.
//
// The place search is bounded: a few hundred random draws, then a scan of the grid. A level without
// a walkable node (or without a grid) gets no power-ups and one warning per start.
#include <glm/glm.hpp>

#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class GridGraph;
class Random;
}  // namespace Platform
class GamePlayManager;
class PointerManager;
class PowerUp;

class PowerUpGenerator : public Platform::Component {
    GA_COMPONENT(PowerUpGenerator, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PowerUpGenerator>& t);

    /// Schedules the first drop 5 s from now when the level number is above 0; forgets the places
    /// announced before.
    void StartPowerUpGeneration();
    /// One drop: three announcements, then the next drop after a pause in [minTime, maxTime].
    void GeneratePowerUps();
    /// Announces one place: a walkable node's position at height 0.525, a glow there for 2.5 s and
    /// CreatePowerUp 2 s later. Nothing (and one warning per start) when no node is walkable.
    void Announce();
    /// Takes the oldest announced place and puts a power-up of the drawn kind there, at height 0.8.
    void CreatePowerUp();

    /// The template index for a draw `r` in 1..100: 7 (spell) for r in 1..spellPrct, then the
    /// ranges laid from spellPrct upward in the order proton (5), rocket (6), sniper (1),
    /// fireball (2), grenade (3), medium bullet (4); 0 for every other value.
    int TemplateIndexFor(int r) const;
    /// A random walkable node of `grid` (uniform draws, a bounded number of them, then a scan from a
    /// random node); false when none is walkable.
    static bool FindWalkablePlace(const Platform::GridGraph& grid, Platform::Random& random, glm::vec3& out);

    /// Places announced and not yet given their power-up, oldest first.
    const std::deque<glm::vec3>& Locations() const { return locations; }
    /// The power-up created last; null before the first and once it is gone.
    PowerUp* LastPowerUp() const;

    /// A place was announced (its glow is up); the argument is the place.
    Platform::Event<PowerUpGenerator, glm::vec3> OnPowerUpAnnounced{this};
    /// A power-up was placed.
    Platform::Event<PowerUpGenerator, PowerUp&> OnPowerUpCreated{this};

    // ---- designer-set fields ----
    /// The eight kinds by template index: 0 health (every draw outside the ranges), 1 sniper,
    /// 2 fireball, 3 grenade, 4 medium bullet, 5 proton, 6 rocket, 7 spell.
    std::vector<Platform::Ref<Platform::GameObject>> powerUps;
    Platform::Ref<PointerManager> pointerManager;
    Platform::Ref<Platform::GameObject> locationGlow;  ///< template; keeps its own rotation
    float expiryTime = 12;                             ///< seconds a power-up lies on the floor
    float blinkTime = 3;                               ///< it blinks for the last seconds of that
    float minTime = 6;                                 ///< pause between two drops, seconds
    float maxTime = 10;
    int spellPrct = 0;
    int protonPrct = 0;
    int rocketPrct = 0;
    int sniperPrct = 0;
    int fireballPrct = 0;
    int grenadePrct = 0;
    int mediumBulletPrct = 0;
    int healthPowerupPrct = 0;  ///< carried for the designer; nothing reads it
    Platform::Ref<GamePlayManager> gamePlayManager;

    static constexpr float FirstDropDelay = 5;  ///< seconds from the start to the first drop
    static constexpr int PowerUpsPerDrop = 3;
    static constexpr float GlowHeight = 0.525f;
    static constexpr float GlowSeconds = 2.5f;  ///< the glow's life
    static constexpr float AppearDelay = 2;     ///< seconds from a glow to its power-up
    static constexpr float PowerUpHeight = 0.8f;
    static constexpr int MaxRandomDraws = 300;  ///< random draws before the scan
    /// The name of a power-up's edge arrow (the enemies' keep the template's).
    static constexpr const char* PointerName = "PowerUpPointer";

private:
    int LevelNumber() const;

    std::deque<glm::vec3> locations;
    glm::vec3 loc{0};
    Platform::Ref<PowerUp> powerUp;
    bool warnedNoPlace = false;  // this start's one warning about a level without walkable ground
};
