/*
 * Draws talent offers from the catalogue, keeps the player's owned records in step with the save
 * store and sums their buffs. Queries go through UsedTalents, which loads the list when needed and
 * then serves the kept copy. Changes work on a separate copy of that list and pass it to
 * SaveNowUsedTalents, which stores it, replaces the kept copy and raises the update event.
 */
#include "boosters/talents/TalentsManager.h"

#include <algorithm>
#include <string>

#include "boosters/talents/Talent.h"
#include "game_data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

// The owned list as the save key holds it: a JSON list of records, or JSON null for no list (what
// clearing an absent list writes; it reads back as absent).
template <>
struct GameDataJson::JsonValue<std::optional<std::vector<Boosters::Talents::TalentData>>> {
    using List = std::vector<Boosters::Talents::TalentData>;
    static nlohmann::ordered_json Write(const std::optional<List>& value) {
        return value ? JsonValue<List>::Write(*value) : nlohmann::ordered_json(nullptr);
    }
    // Records are read into a local list first, so a failure leaves `out` as it was.
    static bool Read(const nlohmann::json& json, std::optional<List>& out, std::string& problem) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        List list;
        if (!JsonValue<List>::Read(json, list, problem))
            return false;
        out = std::move(list);
        return true;
    }
};

namespace Boosters::Talents {

namespace {
using Single = Platform::SingleInstance<TalentsManager>;
using OwnedList = std::optional<std::vector<TalentData>>;

// Null when no engine runs; UsedTalents compares this pointer to notice that the store was
// exchanged.
Platform::SaveStore* CurrentStore() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    return engine != nullptr ? engine->GetSaveStore() : nullptr;
}

std::string Keys(const std::vector<Talent*>& talents) {
    std::string text;
    for (const Talent* talent : talents)
        text += (text.empty() ? "" : ", ") + talent->Key();
    return "[" + text + "]";
}
}  // namespace

void TalentsManager::Describe(Platform::TypeBuilder<TalentsManager>& t) {
    t.Field("allTalents", &TalentsManager::allTalents);
    t.Operation("ClearTalentsToPlayer", &TalentsManager::ClearTalentsToPlayer);
}

TalentsManager* TalentsManager::Instance() {
    return Single::Instance();
}

// A copy that fails the claim returns at once. The instance that wins drops its read mark, so its
// first query loads the list.
void TalentsManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    usedTalentsRead = false;
}

void TalentsManager::OnDestroy() {
    Single::Release(*this);
}

// ---- the catalogue ------------------------------------------------------------------------------

std::vector<Talent*> TalentsManager::GetRandomTalents(int count) {
    // Empty references are filtered out here because the draw and the log line below dereference
    // each pointer.
    std::vector<Talent*> catalogue;
    catalogue.reserve(allTalents.size());
    for (const auto& talent : allTalents)
        if (Talent* asset = talent.Get())
            catalogue.push_back(asset);
    if (catalogue.size() != allTalents.size())
        Platform::Log::Warning("TalentsManager '{}': {} of the {} entries of allTalents name no talent",
                               gameObject().Name(), allTalents.size() - catalogue.size(), allTalents.size());
    std::vector<Talent*> result;
    // An empty catalogue has to be ruled out before the loop, as refilling the pool from it would
    // leave nothing to index.
    if (catalogue.empty()) {
        Platform::Log::Warning(
            "TalentsManager '{}' has no talent in allTalents: no offer is drawn; add Talent assets to it",
            gameObject().Name());
        return result;
    }
    if (count <= 0) {
        Platform::Log::Warning("TalentsManager: an offer of {} talents is empty", count);
        return result;
    }
    // This relies on the count check above: a negative count cast to size_t would request an
    // enormous reservation.
    result.reserve(static_cast<std::size_t>(count));
    std::vector<Talent*> pool = catalogue;
    Platform::Random& random = engine().random();
    // With three distinct talents and a count of 5, the first three draws give each talent once.
    // The pool is then refilled, and the last two differ from each other but repeat earlier ones.
    for (int i = 0; i < count; ++i) {
        if (pool.empty())
            pool = catalogue;
        // The integer range must exclude its upper bound, since an index equal to pool.size()
        // would lie past the end.
        const auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())));
        Talent* drawn = pool[index];
        // The first occurrence: the same asset may sit in the catalogue twice.
        pool.erase(std::find(pool.begin(), pool.end(), drawn));
        result.push_back(drawn);
    }
    if (Platform::Log::Enabled(Platform::Log::Level::Info))
        Platform::Log::Info("talents offered: {}", Keys(result));
    return result;
}

Talent* TalentsManager::GetTalent(std::string_view key) const {
    for (const auto& talent : allTalents)
        if (Talent* asset = talent.Get(); asset != nullptr && asset->Key() == key)
            return asset;
    return nullptr;
}

// ---- the owned list -----------------------------------------------------------------------------

const OwnedList& TalentsManager::UsedTalents() const {
    const Platform::SaveStore* store = CurrentStore();
    // A different store pointer means the kept copy belongs to other save data, so it is loaded
    // again.
    if (!usedTalentsRead || store != usedTalentsStore) {
        usedTalents = GameDataManager::LoadData<std::vector<TalentData>>(nowUseTalentSaveKey);
        // A separate flag is needed because an empty optional is a valid answer: without it, a
        // player with no list would cause a load on every query.
        usedTalentsRead = true;
        usedTalentsStore = store;
    }
    return usedTalents;
}

std::optional<std::vector<TalentData>> TalentsManager::GetNowUsedTalents() const {
    return UsedTalents();
}

const TalentData* TalentsManager::FindTalentData(std::string_view key) const {
    const OwnedList& list = UsedTalents();
    if (!list)
        return nullptr;
    // The pointer leads into the kept copy, so a reload after a change of store invalidates it
    // just as a save does.
    for (const TalentData& record : *list)
        if (record.Key == key)
            return &record;
    return nullptr;
}

std::optional<TalentData> TalentsManager::GetTalentData(std::string_view key) const {
    const TalentData* record = FindTalentData(key);
    return record != nullptr ? std::optional<TalentData>(*record) : std::nullopt;
}

void TalentsManager::SaveNowUsedTalents(const OwnedList& list) {
    // The event comes last so that a listener querying the manager already sees the new list.
    // Recording the current store along with the copy keeps that query from loading the list
    // again.
    GameDataManager::SaveData(nowUseTalentSaveKey, list);
    usedTalents = list;
    usedTalentsRead = true;
    usedTalentsStore = CurrentStore();
    OnUsedTalentsUpdate.Raise();
}

void TalentsManager::AddTalentToPlayer(Talent& talent) {
    // The copy queries read is what the store last held; a list it could not read was kept aside when
    // it was read, and the save below keeps it aside again if the store still holds it.
    std::vector<TalentData> list = UsedTalents().value_or(std::vector<TalentData>{});
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const TalentData& record) { return record.Key == talent.Key(); });
    if (found != list.end()) {
        // Only the level moves; the texts and buff entries stay as they were copied at the first
        // pick.
        found->UpLevel(1);
    } else {
        list.emplace_back(talent);
        // Appending may reallocate the vector, which invalidates the earlier iterator, so it is
        // taken again for the log line.
        found = list.end() - 1;
    }
    if (Platform::Log::Enabled(Platform::Log::Level::Info))
        Platform::Log::Info("talent taken: {}", Platform::Json::Write(found->ToJson()));
    SaveNowUsedTalents(list);
    // By now the save is done, so a listener that looks the talent up finds its new level.
    OnAddedTalent.Raise(talent);
}

// The list is saved and the update event raised even when no record matched.
void TalentsManager::RemoveTalentToPlayer(const Talent& talent) {
    OwnedList list = UsedTalents();
    if (list)
        std::erase_if(*list, [&](const TalentData& record) { return record.Key == talent.Key(); });
    SaveNowUsedTalents(list);
}

void TalentsManager::ClearTalentsToPlayer() {
    OwnedList list = UsedTalents();
    if (list)
        list->clear();
    SaveNowUsedTalents(list);
    // Loaded through GameDataManager instead of taken from the kept copy, so the log reports what
    // the store gives back. The result is used for nothing else.
    const OwnedList reread = GameDataManager::LoadData<std::vector<TalentData>>(nowUseTalentSaveKey);
    Platform::Log::Info(
        "owned talents cleared; the store holds {}",
        reread ? Platform::Json::Write(GameDataJson::JsonValue<std::vector<TalentData>>::Write(*reread))
               : std::string("no list"));
}

// ---- queries ------------------------------------------------------------------------------------

float TalentsManager::GetBoostedTalentValue(float originalBaseValue, BuffType buffType) const {
    float result = originalBaseValue;
    const OwnedList& list = UsedTalents();
    if (!list)
        return result;
    for (const TalentData& record : *list) {
        // Passing the original base, not the running result, keeps talents from compounding and
        // makes record order irrelevant apart from float rounding. With base 100, a 25 percent
        // entry at level 2 gives 50 and an ordinary 5 at level 1 gives 5, so the result is 155.
        const float contribution = record.GetBuffValue(originalBaseValue, buffType);
        if (contribution > 0.0f)
            result += contribution;
    }
    return result;
}

// Only the kind is compared, not the amount or level, so this can be true for a buff that adds
// nothing to GetBoostedTalentValue. An absent or empty list gives false.
bool TalentsManager::IsHasTalent(BuffType buffType) const {
    bool has = false;
    if (const OwnedList& list = UsedTalents())
        has = std::any_of(list->begin(), list->end(), [&](const TalentData& record) {
            return std::any_of(
                record.BuffValues.begin(), record.BuffValues.end(),
                [&](const TalentBuffValueData& e) { return e.BuffType == static_cast<int>(buffType); });
        });
    Platform::Log::Debug("IsHasTalent {}: {}", static_cast<int>(buffType), has);
    return has;
}

GA_REGISTER_COMPONENT(TalentsManager)

}  // namespace Boosters::Talents
