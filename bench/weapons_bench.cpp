// A hero firing at 20 targets while 300 bullets are in the air: his rifle shoots whenever its fire
// interval allows, and the air is kept at 300 live bullets with fresh pistol shots from his position
// at the ring of targets. Every frame copies and fires the new bullets, flies them all, runs their
// contacts (a damage roll, the firearm's power read from the save store, the hit effect left behind)
// and removes the spent ones. Reported: one whole engine frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "game_data/GameDataManager.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/storage/SaveStore.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"

namespace {

constexpr int kTargets = 20;
constexpr int kLiveBullets = 300;

class FiringRange {
public:
    FiringRange() {
        Platform::Log::SetLevel(Platform::Log::Level::Warning);
        directory = std::filesystem::temp_directory_path() / "gunarena-weapons-bench";
        std::filesystem::create_directories(directory);
        std::filesystem::remove(directory / "save.db");
        save = std::move(Platform::SaveStore::Open((directory / "save.db").string()).store);
        engine.SetStores(save.get(), nullptr);
        engine.NewScene("range");
        engine.CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        for (int i = 0; i < kTargets; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kTargets;
            auto& go = engine.CreateObject("target");
            go.transform().SetPosition({15.0f * std::cos(a), 1.0f, 15.0f * std::sin(a)});
            go.AddComponent<Platform::CapsuleCollider>();
            // Never dies: the range stays full for the whole run.
            go.AddComponent<Mechanics::Health::HealthSystem>().Init(1 << 30, 1 << 30);
            auto& enemy = go.AddComponent<Characters::Enemies::Enemy_Base>();
            Generators::EnemyGenerator::Instance()->AddSpawnedEnemy(enemy);
            targets.push_back(&go.transform());
        }
        Platform::GameObject& gun = engine.Instantiate(*engine.Content().Template("Firearms/Rifle"),
                                                       glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
        rifle = gun.GetComponent<Weapons::Firearm>();
        pistolBullet = engine.Content().Template("Bullets/PistolBullet");
        engine.Step();
        rifle->Init();
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    ~FiringRange() {
        GameDataManager::ResetRunData();
        std::filesystem::remove_all(directory);
    }

    void Frame() {
        // No animator here: the reload clip's end frame, which ends a reload in play, comes at once, so
        // the rifle keeps firing for the whole run instead of going quiet after its first magazine.
        if (rifle->IsReloading())
            rifle->ReloadingEnd();
        if (rifle->IsReadyToShot())
            rifle->Shot(targets[static_cast<std::size_t>(next++ % kTargets)]);
        for (std::size_t alive = CountLive(); alive < kLiveBullets; ++alive) {
            Platform::GameObject& copy =
                engine.Instantiate(*pistolBullet, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
            auto* bullet = copy.GetComponent<Weapons::Bullet>();
            bullet->Init(rifle);
            bullet->Fire(targets[static_cast<std::size_t>(next++ % kTargets)]);
            live.emplace_back(bullet);
        }
        engine.Step();
    }

    std::size_t CountLive() {
        std::erase_if(live, [](const Platform::Ref<Weapons::Bullet>& b) { return !b || b->IsEnded(); });
        return live.size() + rifle->BulletsLiveCount();
    }

private:
    std::filesystem::path directory;
    std::unique_ptr<Platform::SaveStore> save;

public:
    // After the store: the engine goes first when the range is taken down.
    Platform::Engine engine;

private:
    std::vector<Platform::Transform*> targets;
    Weapons::Firearm* rifle = nullptr;
    const Platform::GameObject* pistolBullet = nullptr;
    std::vector<Platform::Ref<Weapons::Bullet>> live;
    int next = 0;
};

void BM_HeroFiringAt20TargetsWith300LiveBullets(benchmark::State& state) {
    FiringRange range;
    for (auto _ : state)
        range.Frame();
    state.counters["objects"] = static_cast<double>(range.engine.ObjectCount());
}
BENCHMARK(BM_HeroFiringAt20TargetsWith300LiveBullets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
