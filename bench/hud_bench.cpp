// What the HUD costs a level frame: the first scene's HUD canvas as it ships (joystick, runtime panel,
// the hero's bar, the arrows' manager), a health bar over every enemy and an arrow for each.
//
//   BM_LevelFrameWithHud          a typical level: 10 enemies of the shipped templates fighting the
//                                 hero in a walled arena, with their bars and arrows and the HUD.
//                                 Target <= 0.2 ms a frame.
//   BM_HudFrame/1 - BM_HudFrame/0 the HUD's share of a frame: the same HUD, bars and arrows over ten
//                                 targets walking circles (some on screen, some off), against the
//                                 same frame without them. Target <= 20 us.
// Each frame one bar takes a hit, so a trailing bar is always sliding somewhere.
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
#include "platform/graphics/Camera.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"
#include "ui/HealthBar.h"
#include "ui/MenuManager.h"
#include "ui/PointerManager.h"

namespace {

const char* const Kinds[] = {"Enemies/ShotEnemy",       "Enemies/MeleeEnemy",  "Enemies/FanShotEnemy",
                             "Enemies/TouchMeleeEnemy", "Enemies/Chemicalman", "Enemies/Chicken"};
constexpr int Enemies = 10;

// An engine with a save store in a scratch folder and the game camera where the first scene puts it.
class Stage {
public:
    explicit Stage(const std::string& name) {
        GameDataManager::ResetRunData();
        directory = std::filesystem::temp_directory_path() / ("hud_bench_" + name);
        std::filesystem::create_directories(directory);
        auto opened = Platform::SaveStore::Open((directory / "save.db").string());
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("bench");
        Platform::GameObject& cam = engine->CreateObject("Main Camera");
        cam.SetTag(Platform::Camera::MainCameraTag);
        cam.transform().SetPosition({0, 13.5f, -8});
        cam.transform().SetEulerAngles({54, 0, 0});
        cam.AddComponent<Platform::Camera>();
    }
    ~Stage() {
        engine.reset();
        save.reset();
        GameDataManager::ResetRunData();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    /// The HUD canvas of the first scene, as it ships, live in this engine. Its references to objects
    /// outside it (the hero, the session controller) read as missing, as they do before a level.
    Platform::GameObject* AddHud() {
        std::string error;
        auto roots = engine->Content().BuildScene(0, error);
        if (!roots) {
            Platform::Log::Error("hud bench: the first scene does not build: {}", error);
            return nullptr;
        }
        for (auto& root : *roots) {
            if (root->Name() != "Canvas")
                continue;
            Platform::GameObject* canvas = root.get();
            engine->AddLiveTree(std::move(root), &engine->ActiveScene(), nullptr);
            // In a level the HUD shows, as the session controller has it once the level has loaded.
            if (auto* menu = canvas->GetComponent<MenuManager>())
                menu->EnableRuntimePanel(true);
            return canvas;
        }
        Platform::Log::Error("hud bench: the first scene has no Canvas");
        return nullptr;
    }

    /// The hero's bar on the HUD follows `hero`, and an arrow from him points at each target.
    void WireHud(Platform::GameObject& canvas, Platform::Transform& hero,
                 const std::vector<Platform::Transform*>& targets) {
        if (Platform::Transform* bar = canvas.transform().Find("HealthBar"))
            if (auto* heroBar = bar->gameObject().GetComponent<HealthBar>()) {
                heroBar->SetTarget(&hero);
                heroBar->SetTotalHealth(100, 2.2f, true);
            }
        PointerManager* pointers = PointerManager::Instance();
        if (pointers == nullptr) {
            Platform::Log::Error("hud bench: the HUD has no PointerManager");
            return;
        }
        pointers->SetPlayerTransform(&hero);
        for (Platform::Transform* target : targets)
            pointers->CreatePointer(target, TargetPointerType::ENEMY_POINTER);
    }

    /// A bar somewhere takes a hit: its front drops and its trailing bar starts to slide.
    void HitOneBar() {
        if (bars.empty())
            return;
        HealthBar* bar = bars[next++ % bars.size()].Get();
        if (bar == nullptr)
            return;
        health = health <= 10 ? 100 : health - 7;
        bar->SetHealth(health);
    }

    std::filesystem::path directory;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    std::vector<Platform::Ref<HealthBar>> bars;
    std::size_t next = 0;
    float health = 100;
};

// The typical level of bench/enemies_bench.cpp with the HUD over it.
class Level : public Stage {
public:
    Level() : Stage("level") {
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

        Platform::GameObject* canvas = AddHud();
        hud = canvas;
        auto* generator = &engine->CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        Platform::GameObject& heroGo =
            engine->Instantiate(*engine->Content().Template("Hero"), {0, 1, 0}, glm::quat(1, 0, 0, 0));
        hero = heroGo.GetComponent<Player>();
        Platform::FloatingJoystick* stick =
            canvas != nullptr ? canvas->GetComponentInChildren<Platform::FloatingJoystick>(true) : nullptr;
        if (stick == nullptr)
            stick = &engine->CreateObject("Joystick").AddComponent<Platform::FloatingJoystick>();
        hero->SetFloatingJoyStick(stick);
        engine->Step();
        hero->EnablePlayer(true);

        Platform::Random placing(11);
        std::vector<Platform::Transform*> targets;
        for (int i = 0; i < Enemies; ++i) {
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
            targets.push_back(&go.transform());
            if (auto* bar = go.GetComponentInChildren<HealthBar>(true))
                bars.emplace_back(bar);
        }
        if (canvas != nullptr)
            WireHud(*canvas, hero->transform(), targets);
        for (int i = 0; i < 180; ++i)
            Frame();
    }

    /// UI objects active in the HUD, to see that the runtime panel is up.
    int ActiveUiObjects() const { return hud != nullptr ? CountActive(*hud) : 0; }

    void Frame() {
        hero->SetHealth(hero->GetFullHealth());
        engine->Step();
    }

private:
    void Wall(const glm::vec3& centre, const glm::vec3& size) {
        Platform::GameObject& go = engine->CreateObject("wall");
        go.transform().SetPosition(centre);
        go.AddComponent<Platform::BoxCollider>().SetSize(size);
        go.AddComponent<Platform::NavObstacle>().size = size;
    }

    static int CountActive(const Platform::GameObject& go) {
        if (!go.ActiveInHierarchy())
            return 0;
        int n = 1;
        for (const auto& child : go.Children())
            n += CountActive(*child);
        return n;
    }

    Player* hero = nullptr;
    Platform::GameObject* hud = nullptr;
};

// Ten targets walking circles around a still hero, some in view and some beyond the screen's edges;
// with the HUD, each carries the shipped enemy bar and has an arrow.
class HudOnly : public Stage {
public:
    explicit HudOnly(bool withHud) : Stage(withHud ? "hud" : "bare") {
        Platform::GameObject& heroGo = engine->CreateObject("Hero");
        heroGo.transform().SetPosition({0, 1, 0});
        const Platform::GameObject* barTemplate = engine->Content().Template("UI/EnemyHealthBar");
        std::vector<Platform::Transform*> targets;
        for (int i = 0; i < Enemies; ++i) {
            Platform::GameObject& go = engine->CreateObject("Target " + std::to_string(i));
            walkers.push_back(&go.transform());
            targets.push_back(&go.transform());
            if (withHud && barTemplate != nullptr) {
                auto* bar = engine->Instantiate(*barTemplate, &go).GetComponent<HealthBar>();
                bar->SetTotalHealth(100, 0, true);
                bars.emplace_back(bar);
            }
        }
        Walk();
        if (withHud)
            if (Platform::GameObject* canvas = AddHud())
                WireHud(*canvas, heroGo.transform(), targets);
        for (int i = 0; i < 180; ++i)
            Frame();
    }

    void Frame() {
        Walk();
        HitOneBar();
        engine->Step();
    }

private:
    void Walk() {
        angle += 0.01f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float a = angle + 0.628f * static_cast<float>(i);
            const float r = 4.0f + 3.0f * static_cast<float>(i);  // from the middle of the view to off it
            walkers[i]->SetPosition({r * std::cos(a), 1, 6 + r * std::sin(a)});
        }
    }

    std::vector<Platform::Transform*> walkers;
    float angle = 0;
};

void BM_LevelFrameWithHud(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.HitOneBar();
        level.Frame();
    }
    state.counters["active_ui"] = static_cast<double>(level.ActiveUiObjects());
    state.counters["arrows"] = PointerManager::Instance() != nullptr
                                   ? static_cast<double>(PointerManager::Instance()->transform().ChildCount())
                                   : 0;
}
BENCHMARK(BM_LevelFrameWithHud)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    HudOnly stage(state.range(0) != 0);
    for (auto _ : state)
        stage.Frame();
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
