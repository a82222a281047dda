// The grenade blast and the upgrade screen's purchase.
//
// Blast: one grenade explodes among 50 damageable enemy bodies, every one inside its radius: the
// sphere query, one hit per body (health, defence, events) and the blast effect's copy. Reported: the
// arming call of a grenade with no fuse, which explodes inside it.
//
// Purchase: the firearms tab of the shipped upgrade screen sells the pistol's next step: the price
// check, the balance and the new step written to the save store in one transaction (synchronous, on
// disk when it returns), the display refreshed and the analytics event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "characters/enemies/Enemy_Base.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/storage/SaveStore.h"
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"
#include "ui/screens/upgrade/UpgradeWeaponScreen.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"

namespace {

constexpr int kBodies = 50;

std::filesystem::path Scratch(const char* name) {
    const auto directory = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(directory);
    std::filesystem::remove(directory / "save.db");
    return directory;
}

void BM_GrenadeBlastAmongFiftyBodies(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Warning);
    const auto directory = Scratch("gunarena-grenades-bench");
    auto save = std::move(Platform::SaveStore::Open((directory / "save.db").string()).store);
    {
        Platform::Engine engine;
        engine.SetStores(save.get(), nullptr);
        engine.NewScene("blast");
        engine.CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        for (int i = 0; i < kBodies; ++i) {
            auto& go = engine.CreateObject("body");
            go.transform().SetPosition(
                {static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i / 7) - 3.0f});
            go.AddComponent<Platform::CapsuleCollider>();
            // Never dies: every blast finds all fifty.
            go.AddComponent<Mechanics::Health::HealthSystem>().Init(1 << 30, 1 << 30);
            auto& enemy = go.AddComponent<Characters::Enemies::Enemy_Base>();
            Generators::EnemyGenerator::Instance()->AddSpawnedEnemy(enemy);
        }
        Platform::GameObject* original = engine.Content().Template("Grenades/Greanade1");
        Weapons::GrenadeData record("Greanade1", 3, 1);
        engine.Step();
        int hits = 0;
        for (auto _ : state) {
            state.PauseTiming();
            Platform::GameObject& copy =
                engine.Instantiate(*original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            auto& grenade = *copy.GetComponent<Weapons::Grenade>();
            grenade.timeToExplosion = 0;
            grenade.radiusExplosion = 8.0f;
            grenade.OnExplode.Subscribe([&](int n) { hits = n; });
            state.ResumeTiming();
            grenade.Init(record);
            state.PauseTiming();
            engine.Step();  // removes the grenade; the effects expire on their own
            state.ResumeTiming();
        }
        state.counters["bodies_hit"] = hits;
    }
    GameDataManager::ResetRunData();
}
BENCHMARK(BM_GrenadeBlastAmongFiftyBodies)->Unit(benchmark::kMicrosecond);

void BM_UpgradePurchaseWithItsWrite(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Warning);
    const auto directory = Scratch("gunarena-purchase-bench");
    auto save = std::move(Platform::SaveStore::Open((directory / "save.db").string()).store);
    {
        Platform::Engine engine;
        engine.SetStores(save.get(), nullptr);
        engine.LoadScene(0);
        engine.RunUntil([&] { return engine.ActiveScene().Name() == "Main"; }, 240);
        engine.RunFrames(2);
        auto* screen = engine.FindObjectOfType<UI::Screens::UpgradeWeaponScreen>(true);
        auto* currency = Economy::CurrencyManager::Instance();
        if (screen == nullptr || currency == nullptr) {
            state.SkipWithError("the shipped game has no upgrade screen or no currency");
            return;
        }
        screen->Show();
        UI::Screens::FirearmsUpgradePanel& firearms = *screen->Firearms();
        int sold = 0;
        firearms.OnUpgradePurchased.Subscribe([&](const UI::Screens::FirearmUpgradePurchase&) { ++sold; });
        for (auto _ : state) {
            state.PauseTiming();
            currency->SetCoins(std::numeric_limits<int>::max(), false);
            state.ResumeTiming();
            firearms.UpgradeButtonClick();
        }
        state.counters["sold"] = sold;
        screen->Close();
    }
    GameDataManager::ResetRunData();
}
BENCHMARK(BM_UpgradePurchaseWithItsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
