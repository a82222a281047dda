/*
 * Drives the real game headless: Boot opens the store, seeds it and then builds the engine, and
 * the other methods dereference that engine, so they need a Boot that succeeded. IsActive and Tap
 * find their target by name through Object. Waiting for scenes is capped in frames, so a stuck
 * load becomes a failed result instead of a hang.
 */
#include "support/ShippedGame.h"

#include <glm/glm.hpp>

#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

ShippedGame::ShippedGame() {
    GameDataManager::ResetRunData();
}

ShippedGame::~ShippedGame() {
    // The engine was given a raw pointer to the store, so it is torn down while the store still
    // exists.
    engine.reset();
    GameDataManager::ResetRunData();
}

::testing::AssertionResult ShippedGame::Boot(int levelNo) {
    auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
    if (!opened.store)
        return ::testing::AssertionFailure() << "the save store did not open: " << opened.error;
    save = std::move(opened.store);
    // Saved before the engine exists, so the first scene already finds it; 0 or less leaves the
    // key unwritten.
    if (levelNo > 0)
        save->SetInt("levelNo", levelNo);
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
            // False once there is a match, so the first object visited wins when names repeat.
            return found == nullptr;
        },
        true);
    return found;
}

bool ShippedGame::IsActive(const std::string& name) {
    Platform::GameObject* object = Object(name);
    return object != nullptr && object->ActiveInHierarchy();
}

bool ShippedGame::Tap(const std::string& name) {
    Platform::GameObject* object = Object(name);
    if (object == nullptr || !object->ActiveInHierarchy())
        return false;
    auto* button = object->GetComponent<Platform::Button>();
    if (button == nullptr)
        return false;
    int clicks = 0;
    const auto id = button->OnClick.Subscribe([&] { ++clicks; });
    auto& ui = engine->GetSystem<Platform::UiSystem>();
    // Layout is brought up to date first, because the tap point is computed from the corners read
    // next.
    ui.UpdateLayout();
    const auto corners = object->GetComponent<Platform::RectTransform>()->WorldCorners();
    // Averaging two opposite corners gives the centre: (100, 50) and (300, 150) give (200, 100).
    ui.Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    button->OnClick.Unsubscribe(id);
    engine->RunFrames(1);
    // Counted by the temporary listener, so a tap that lands on something covering the button
    // leaves 0.
    return clicks == 1;
}

bool ShippedGame::EnterLevel() {
    GamePlayManager* game = GamePlayManager::Instance();
    if (game == nullptr)
        return false;
    game->ContinueGame();
    return engine->RunUntil(
        [&] { return engine->ActiveScene().Name() != "Main" && IsActive("RuntimePanel"); }, 180);
}
