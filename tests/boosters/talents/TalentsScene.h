#pragma once
// A scene for talent tests: an engine over a save store of its own, a talents manager and a catalogue
// of talents made in code (one buff entry each unless a test adds more).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "game_data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"

namespace TalentsTest {

using Boosters::Talents::BuffType;
using Boosters::Talents::NumberType;
using Boosters::Talents::Talent;
using Boosters::Talents::TalentsManager;

class TalentsScene : public ::testing::Test {
protected:
    TalentsScene() {
        GameDataManager::ResetRunData();
        auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
        EXPECT_TRUE(opened.store) << opened.error;
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("Level");
    }
    ~TalentsScene() override {
        engine.reset();
        GameDataManager::ResetRunData();
    }

    /// A catalogue talent with one entry; owned by the scene.
    Talent& MakeTalent(const std::string& key, BuffType buffType, NumberType numberType, float value) {
        auto talent = std::make_unique<Talent>();
        talent->key = key;
        talent->nameTalant = key + " name";
        talent->icon = "icon_" + key;
        talent->shortDescription = key + " short";
        talent->fullDescription = key + " full";
        Boosters::Talents::TalentBuffValue entry;
        entry.buffType = buffType;
        entry.numberType = numberType;
        entry.value = value;
        talent->buffValues.push_back(entry);
        talents.push_back(std::move(talent));
        return *talents.back();
    }

    /// The manager, with every talent made so far as its catalogue.
    TalentsManager& Manager() {
        if (manager == nullptr) {
            Platform::GameObject& go = engine->CreateObject("TalentsManager");
            go.SetActive(false);
            manager = &go.AddComponent<TalentsManager>();
            for (const auto& talent : talents)
                manager->allTalents.emplace_back(talent.get());
            go.SetActive(true);
        }
        return *manager;
    }

    /// Destroys the manager, so that the next Manager() is a new one that reads the store afresh.
    void DropManager() {
        if (manager == nullptr)
            return;
        engine->Destroy(manager->gameObject());
        engine->RunFrames(1);
        manager = nullptr;
    }

    std::optional<std::string> StoredText(const std::string& key = "UsedTalents") const {
        const auto value = save->Get(key);
        if (!value)
            return std::nullopt;
        if (const auto* text = std::get_if<std::string>(&*value))
            return *text;
        return std::nullopt;
    }
    void Store(const std::string& text) { save->SetString("UsedTalents", text); }

    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    std::vector<std::unique_ptr<Talent>> talents;
    TalentsManager* manager = nullptr;
};

}  // namespace TalentsTest
