// Every JSON record the game keeps in the save store, read back through the game data store as the
// game reads it. The first byte picks the key (and so the record type); the rest is the stored text.
// Promises checked: a stored text that does not read as its type reads as absent and is kept,
// untouched, under "<key>.unreadable"; one that reads is written back by the game in a form that reads
// again to the same value. The store is SQLite in memory, opened once and emptied after each input:
// what is under test is the game's reading of the records, not the file's durability. Each input runs
// in one of the game's write groups (GameDataManager::SaveTogether, as after a kill), so that its
// writes share one transaction instead of one each.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "boosters/talents/TalentData.h"
#include "game_data/GameDataManager.h"
#include "game_data/LevelData.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"
#include "weapons/FirearmData.h"
#include "weapons/GrenadeData.h"

namespace {

struct World {
    World() : engine(Platform::EngineSettings{}) {}
    Platform::Engine engine;
    std::unique_ptr<Platform::SaveStore> store;
};

World* world = nullptr;

// Reads `text` stored under `key` as a T and checks what the store promises for it.
template <typename T>
void ReadRecord(std::string_view key, std::string_view text) {
    Platform::SaveStore& store = *world->store;
    const std::string kept = std::string(key) + std::string(SaveKeys::UnreadableSuffix);
    FUZZ_EXPECT(store.SetString(key, text), store.LastWriteError());
    const std::optional<T> value = GameDataManager::LoadData<T>(key);
    if (!value) {
        // A text without the word null cannot be JSON null; one with it goes through the same parser
        // as Platform::Json::Parse, without the exception that one throws on broken text.
        const bool storedNull = text.find("null") != std::string_view::npos &&
                                nlohmann::json::parse(text, nullptr, false).is_null();
        // One read of the whole store stands for one read of each key.
        const std::vector<Platform::SaveStore::Entry> entries = store.Entries();
        const auto stored = [&](std::string_view name) -> const std::string* {
            for (const Platform::SaveStore::Entry& entry : entries) {
                if (entry.key == name)
                    return std::get_if<std::string>(&entry.value);
            }
            return nullptr;
        };
        if (storedNull) {
            FUZZ_EXPECT(
                std::none_of(entries.begin(), entries.end(),
                             [&](const Platform::SaveStore::Entry& entry) { return entry.key == kept; }),
                std::string("JSON null is absent, not unreadable"));
        } else {
            const std::string* keptText = stored(kept);
            FUZZ_EXPECT(keptText != nullptr && *keptText == text,
                        "an unreadable value was not kept untouched under " + kept);
            const std::string* inPlace = stored(key);
            FUZZ_EXPECT(inPlace != nullptr && *inPlace == text,
                        std::string("reading changed the unreadable value in place"));
        }
    } else {
        FUZZ_EXPECT(!store.HasKey(kept), "a value that reads was kept aside under " + kept);
        const std::string written = GameDataManager::SaveData(key, *value);
        const std::optional<T> again = GameDataManager::LoadData<T>(key);
        FUZZ_EXPECT(again.has_value(), "the game's own text does not read back: " + written);
        const std::string rewritten = Platform::Json::Write(GameDataJson::JsonValue<T>::Write(*again));
        FUZZ_EXPECT(rewritten == written, "read back as another value: " + written + " -> " + rewritten);
    }
    FUZZ_EXPECT(store.DeleteAll(), store.LastWriteError());
}

using Reader = void (*)(std::string_view, std::string_view);

struct Record {
    std::string_view key;
    Reader read;
};

const Record kRecords[] = {
    {SaveKeys::FirearmsData, ReadRecord<std::vector<Weapons::FirearmData>>},
    {SaveKeys::GrenadeSaveKey, ReadRecord<std::vector<Weapons::GrenadeData>>},
    {SaveKeys::PlayerUsedGrenadeSaveKey, ReadRecord<std::string>},
    {SaveKeys::LevelsData, ReadRecord<std::vector<LevelData>>},
    {SaveKeys::PlayerRateItData, ReadRecord<bool>},
    {SaveKeys::UsedTalents, ReadRecord<std::vector<Boosters::Talents::TalentData>>},
    {SaveKeys::SoundData, ReadRecord<bool>},
    {SaveKeys::MusicData, ReadRecord<bool>},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    world = new World();
    Platform::SaveStore::OpenResult opened = Platform::SaveStore::Open(":memory:");
    if (!opened.store) {
        std::fprintf(stderr, "save_record_fuzz: cannot open a store in memory: %s\n", opened.error.c_str());
        std::abort();
    }
    world->store = std::move(opened.store);
    world->engine.SetStores(world->store.get(), nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Record& record = kRecords[data[0] % std::size(kRecords)];
    const bool committed =
        GameDataManager::SaveTogether([&] { record.read(record.key, Fuzz::Text(data + 1, size - 1)); });
    FUZZ_EXPECT(committed, "the input's writes were not committed: " + world->store->LastWriteError());
    GameDataManager::ResetRunData();
    return 0;
}
