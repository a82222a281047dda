// One product event through the analytics facade to AppMetrica and Firebase, each line written and
// flushed to the analytics log (target: 20 µs per event), and a frame of an empty game with and
// without the idle ad network holding three loaded units (target: no measurable difference).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "game_data/LevelSessionData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/AppMetrica.h"

namespace {

// Only builds a path in the system temp directory and creates nothing. The shared prefix keeps
// this program's files recognisable there.
std::filesystem::path ScratchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("gunarena-bench-") + name);
}

// Builds a running engine whose one scene holds the facade and both providers on a single object.
// The log path is set before the scene loads, so nothing the scene does is logged elsewhere.
std::unique_ptr<Platform::Engine> AnalyticsGame(const std::filesystem::path& log) {
    Platform::EngineSettings settings;
    settings.contentDir = (std::filesystem::temp_directory_path() / "gunarena-bench-no-content").string();
    auto engine = std::make_unique<Platform::Engine>(settings);
    Platform::AppMetrica::Activate(*engine);
    engine->GetSystem<Platform::AnalyticsLog>().SetPath(log.string());
    // A reference to a component, written as object id plus type. The id must equal the "id" of
    // the object below.
    auto provider = [](const char* type) {
        return nlohmann::json{{"object", "Analytics"}, {"component", type}};
    };
    // nlohmann reads a brace list as an object when every element is a pair starting with a
    // string, and otherwise as an array. So {"Init"} below becomes a one-element array.
    const nlohmann::json analytics = {
        {"name", "Analytics"},
        {"id", "Analytics"},
        {"components",
         {{{"type", "AnalyticsManager"},
           {"fields",
            {{"analyticsManagers", {provider("AppMetricaManager"), provider("FirebaseAnalyticsManager")}}}}},
          {{"type", "AppMetricaManager"}},
          {{"type", "FirebaseAnalyticsManager"}}}}};
    Platform::ContentLibrary& content = engine->Content();
    content.AddFile("project.json", nlohmann::json({{"scenes", {"Init"}}}).dump());
    content.AddFile("scenes/Init.json", nlohmann::json({{"name", "Init"}, {"objects", {analytics}}}).dump());
    // Must follow the AddFile calls: scene index 0 refers to the "scenes" list of the project.json
    // just added.
    content.ReloadProject();
    engine->LoadScene(0);
    engine->RunFrames(2);
    return engine;
}

void BM_CatalogueEventToBothProviders(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Warning);
    const auto log = ScratchFile("analytics.jsonl");
    // The benchmark library may call this function several times while it settles the iteration
    // count, so each call starts without an old log. A missing file is not an error here.
    std::filesystem::remove(log);
    auto engine = AnalyticsGame(log);
    Analytics::AnalyticsManager* facade = Analytics::AnalyticsManager::Instance();
    if (facade == nullptr) {
        state.SkipWithError("no analytics facade");
        return;
    }
    GameData::LevelSessionData statistics;
    statistics.AddDestroyedMonster();
    statistics.AddGetCoins(25);
    for (auto _ : state) {
        if (state.range(0) == 0)
            facade->CompleteLevelEvent(statistics);
        else
            facade->SelectTalentEvent(4, "Vampire");
    }
    state.SetLabel(state.range(0) == 0 ? "lvl_complite (5 parameters)" : "talent_chosen (2 parameters)");
    // The engine goes first, so that the log is no longer in use when it is deleted. The facade
    // pointer must not be used after this.
    engine.reset();
    std::filesystem::remove(log);
}
BENCHMARK(BM_CatalogueEventToBothProviders)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Warning);
    Platform::Engine engine;
    engine.NewScene("bench");
    // Declared after the engine and therefore destroyed before it, so no ad outlives the network
    // that made it.
    std::vector<std::unique_ptr<Platform::RewardedAd>> ads;
    if (state.range(0) == 1) {
        auto& network = engine.GetSystem<Platform::AdNetwork>();
        for (const char* unit : {"mid", "double", "revive"}) {
            ads.push_back(network.CreateRewardedAd(unit));
            ads.back()->LoadAd(Platform::AdNetwork::BuildDefaultRequest());
        }
        engine.RunFrames(90);  // loaded: the network is idle from here on
    }
    for (auto _ : state)
        engine.Step();
    state.SetLabel(state.range(0) == 1 ? "idle ad network, 3 loaded units" : "no ad network");
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
