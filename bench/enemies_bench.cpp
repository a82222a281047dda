// Enemies of the shipped templates fighting the hero in a walled arena with a navigation grid, one
// frame per iteration: the shooters patrol and fire, the chasers run at the hero and strike, the hero
// shoots back (every enemy has health enough to last the run, and the hero is healed each frame so he
// keeps fighting). Every enemy walks through its character mover and every bullet is a physics trigger.
//
//   BM_EnemiesLevel/10/0        a typical level: 10 enemies of mixed kinds. Target <= 0.2 ms a frame.
//   BM_EnemiesLevel/300/2000    stress: 300 enemies and 2,000 enemy bullets in flight (topped up each
//                               frame). Target <= 5 ms a frame.
//   BM_EnemiesLevel/300/0       300 enemies with only their own bullets, for the per-enemy cost.
// The counter per_enemy is the frame time divided by the enemies; at 300 it should stay within
// 1.5x of its value at 10.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "game_data/GameDataManager.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"
#include "weapons/Bullet.h"

namespace {

const char* const Kinds[] = {"Enemies/ShotEnemy",       "Enemies/MeleeEnemy",  "Enemies/FanShotEnemy",
                             "Enemies/TouchMeleeEnemy", "Enemies/Chemicalman", "Enemies/Chicken"};

class EnemiesLevel {
public:
    EnemiesLevel(int enemies, int bullets) : bulletBudget(bullets) {
        GameDataManager::ResetRunData();
        directory = std::filesystem::temp_directory_path() /
                    ("enemies_bench_" + std::to_string(enemies) + "_" + std::to_string(bullets));
        std::filesystem::create_directories(directory);
        auto opened = Platform::SaveStore::Open((directory / "save.db").string());
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("bench");
        Platform::GridGraphSettings s;
        s.width = 60;
        s.depth = 60;
        s.center = {0, 0, 0};
        s.obstacleMargin = 0.3f;
        engine->GetSystem<Platform::NavigationSystem>().CreateGraph(s);
        Wall({-12, 1, -12}, {3, 2, 3});
        Wall({12, 1, -12}, {3, 2, 3});
        Wall({-12, 1, 12}, {3, 2, 3});
        Wall({12, 1, 12}, {3, 2, 3});
        Wall({0, 1, -29}, {58, 2, 1});
        Wall({0, 1, 29}, {58, 2, 1});
        Wall({-29, 1, 0}, {1, 2, 58});
        Wall({29, 1, 0}, {1, 2, 58});

        generator = &engine->CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        auto& stick = engine->CreateObject("Joystick").AddComponent<Platform::FloatingJoystick>();
        Platform::GameObject& heroGo =
            engine->Instantiate(*engine->Content().Template("Hero"), {0, 1, 0}, glm::quat(1, 0, 0, 0));
        hero = heroGo.GetComponent<Player>();
        hero->SetFloatingJoyStick(&stick);
        engine->Step();
        hero->EnablePlayer(true);

        Platform::Random placing(11);
        for (int i = 0; i < enemies; ++i) {
            glm::vec3 at{0};
            do {
                at = {placing.Range(-26.0f, 26.0f), 1, placing.Range(-26.0f, 26.0f)};
            } while (glm::length(glm::vec2(at.x, at.z)) < 4 ||
                     (std::abs(std::abs(at.x) - 12) < 2.5f && std::abs(std::abs(at.z) - 12) < 2.5f));
            const Platform::GameObject* original =
                engine->Content().Template(Kinds[static_cast<std::size_t>(i) % std::size(Kinds)]);
            Platform::GameObject& go = engine->Instantiate(
                *original, at, glm::angleAxis(placing.Range(0.0f, 6.28f), glm::vec3(0, 1, 0)));
            auto* enemy = go.GetComponent<Characters::Enemies::Enemy_Base>();
            enemy->HealthSystem()->Init(1000000000, 1000000000);
            generator->AddSpawnedEnemy(*enemy);
        }
        bulletTemplate = engine->Content().Template("Bullets/EnemyBullet");
        // Marks beyond the walls for the extra bullets to fly at.
        for (int i = 0; i < 8; ++i) {
            const float a = 0.785398f * static_cast<float>(i);
            Platform::GameObject& mark = engine->CreateObject("aim");
            mark.transform().SetPosition({40 * std::cos(a), 1, 40 * std::sin(a)});
            aims.push_back(&mark);
        }
        // Everyone starts, patrols begin and the first shots are in the air before measuring.
        for (int i = 0; i < 180; ++i)
            Frame();
    }

    ~EnemiesLevel() {
        engine.reset();
        save.reset();
        GameDataManager::ResetRunData();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    void Frame() {
        hero->SetHealth(hero->GetFullHealth());
        TopUpBullets();
        engine->Step();
    }

    int LiveBullets() const {
        int live = 0;
        for (const auto& b : extraBullets)
            if (b.Get() != nullptr)
                ++live;
        return live;
    }

private:
    // Extra enemy bullets criss-crossing the arena, as a screen full of boss fans would.
    void TopUpBullets() {
        if (bulletBudget == 0)
            return;
        std::size_t write = 0;
        for (std::size_t i = 0; i < extraBullets.size(); ++i)
            if (extraBullets[i].Get() != nullptr)
                extraBullets[write++] = extraBullets[i];
        extraBullets.resize(write);
        while (static_cast<int>(extraBullets.size()) < bulletBudget) {
            const glm::vec3 at{random.Range(-27.0f, 27.0f), 1, random.Range(-27.0f, 27.0f)};
            Platform::GameObject& go = engine->Instantiate(
                *bulletTemplate, at, glm::angleAxis(random.Range(0.0f, 6.28f), glm::vec3(0, 1, 0)));
            auto* bullet = go.GetComponent<Weapons::Bullet>();
            bullet->Fire(&aims[static_cast<std::size_t>(random.Range(0, 8))]->transform());
            extraBullets.emplace_back(bullet);
        }
    }

    void Wall(const glm::vec3& centre, const glm::vec3& size) {
        Platform::GameObject& go = engine->CreateObject("wall");
        go.transform().SetPosition(centre);
        go.AddComponent<Platform::BoxCollider>().SetSize(size);
        go.AddComponent<Platform::NavObstacle>().size = size;
    }

    int bulletBudget;
    std::filesystem::path directory;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    Generators::EnemyGenerator* generator = nullptr;
    Player* hero = nullptr;
    const Platform::GameObject* bulletTemplate = nullptr;
    std::vector<Platform::Ref<Weapons::Bullet>> extraBullets;
    std::vector<Platform::GameObject*> aims;
    Platform::Random random{5};
};

void BM_EnemiesLevel(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    const int bullets = static_cast<int>(state.range(1));
    EnemiesLevel level(enemies, bullets);
    for (auto _ : state)
        level.Frame();
    state.counters["enemies"] = enemies;
    state.counters["extra_bullets"] = level.LiveBullets();
    // Seconds of frame per enemy (printed with a unit prefix: 3.3u is 3.3 microseconds).
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(enemies) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_EnemiesLevel)->Args({10, 0})->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesLevel)->Args({300, 0})->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesLevel)->Args({300, 2000})->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Platform::Log::SetLevel(Platform::Log::Level::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
