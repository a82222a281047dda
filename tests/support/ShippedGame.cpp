#include "support/ShippedGame.h"

#include "game_data/GameDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/AnalyticsLog.h"

ShippedGame::ShippedGame() {
    GameDataManager::ResetRunData();
}

ShippedGame::~ShippedGame() {
    engine.reset();
    GameDataManager::ResetRunData();
}

::testing::AssertionResult ShippedGame::Boot() {
    auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
    if (!opened.store)
        return ::testing::AssertionFailure() << "the save store did not open: " << opened.error;
    save = std::move(opened.store);
    engine = std::make_unique<Platform::Engine>();
    engine->SetStores(save.get(), nullptr);
    engine->GetSystem<Platform::AnalyticsLog>().SetPath((scratch.path / "analytics.jsonl").string());
    if (!engine->LoadScene(0))
        return ::testing::AssertionFailure() << "the first scene did not load";
    if (!engine->RunUntil([&] { return engine->ActiveScene().Name() == "Main"; }, 120))
        return ::testing::AssertionFailure() << "the main scene did not come up within 120 frames";
    engine->RunFrames(2);
    return ::testing::AssertionSuccess();
}

Platform::GameObject* ShippedGame::Object(const std::string& name) {
    Platform::GameObject* found = nullptr;
    engine->ForEachLiveObject(
        [&](Platform::GameObject& object) {
            if (object.Name() == name)
                found = &object;
            return found == nullptr;
        },
        true);
    return found;
}

bool ShippedGame::IsActive(const std::string& name) {
    Platform::GameObject* object = Object(name);
    return object != nullptr && object->ActiveInHierarchy();
}
