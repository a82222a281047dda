// What the main menu costs: the shipped game booted headless on a fresh save until its menu takes
// taps, and one frame of that menu.
//
//   BM_StartUpToInteractiveMenu  a fresh save store and engine, the first scene loaded and frames run
//                                until the start panel is up with its tab bar laid out (the daily
//                                bonus counting over the main screen). Target <= 100 ms.
//   BM_MenuFrame                 one frame of that menu, the tab bar moving to another screen every
//                                half second (slides and tab animations running, the upgrade screen
//                                holding game time while it shows). Target <= 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game_data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"
#include "ui/screens/main_screen/BottomMenu.h"

namespace {

using UI::Screens::MainScreen::BottomMenu;

class Menu {
public:
    explicit Menu(int run) {
        GameDataManager::ResetRunData();
        directory = std::filesystem::temp_directory_path() / ("menu_bench_" + std::to_string(run));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        save = Platform::SaveStore::Open((directory / "save.db").string()).store;
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
    }
    ~Menu() {
        engine.reset();
        save.reset();
        GameDataManager::ResetRunData();
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    // True once the menu takes taps: the main scene is up and the tab bar has shared its width out.
    bool Boot() {
        if (!engine->LoadScene(0))
            return false;
        return engine->RunUntil(
            [&] {
                bar = engine->FindObjectOfType<BottomMenu>();
                return engine->ActiveScene().Name() == "Main" && bar != nullptr &&
                       bar->gameObject().ActiveInHierarchy() && bar->WidthButtons() > 0;
            },
            240);
    }

    std::filesystem::path directory;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    BottomMenu* bar = nullptr;
};

void BM_StartUpToInteractiveMenu(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<Menu>(run++);
        state.ResumeTiming();
        if (!menu->Boot()) {
            state.SkipWithError("the menu never became interactive");
            break;
        }
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    state.SetLabel("target <= 100 ms");
}
BENCHMARK(BM_StartUpToInteractiveMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MenuFrame(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    Menu menu(-1);
    if (!menu.Boot()) {
        state.SkipWithError("the menu never became interactive");
        return;
    }
    const char* const keys[] = {"UpgradeWeapon", "Settings", "Main"};
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            menu.bar->OpenPanel(keys[(frame / 30) % 3], false);
        menu.engine->Step();
    }
    state.SetLabel("target <= 50 us");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
