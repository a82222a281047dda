// What the level-table request costs the main thread. The exchange and the parse run on a worker
// thread and are not timed; what is timed is the frame's share: handing a reply that has arrived to the
// levels generator, which swaps its table in (the shipped 60-row default table as the server's reply,
// its log line included), and a frame while a request is still on its way (a server that never
// answers) against one with no request at all. Run it with stderr sent to /dev/null: the swap writes
// its info line there, as the game does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "generators/LevelsGenerator.h"
#include "network/GetGenerateLevelDatalListRequest.h"
#include "network/RequestManaget.h"
#include "platform/content/ContentFolder.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/HttpServer.h"
#include "platform/net/HttpService.h"

namespace {

std::string DefaultTableText() {
    return Platform::ContentFolder::ReadFile(Platform::ContentFolder::Current(), "tables/DefaultLevels.json")
        .value_or("");
}

// A server that answers /table with the default table and holds /silent until it goes.
class BenchServer {
public:
    BenchServer() : table(DefaultTableText()) {
        std::string error;
        server.Bind(0, error);
        server.SetHandler(
            [this](const Platform::HttpServerRequest& request, Platform::HttpServerResponse& response) {
                response.contentType = "application/json";
                if (request.target == "/silent") {
                    std::unique_lock lock(mutex);
                    release.wait(lock, [this] { return released; });
                    return;
                }
                response.body = table;
            });
        server.Start();
    }
    ~BenchServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
    }
    std::string Url(const char* target) const { return server.BaseUrl() + target; }

private:
    std::string table;
    Platform::HttpServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
};

// The first scene's part in this: the request manager with its level-table request, and the generator.
struct TableScene {
    explicit TableScene(const std::string& url) {
        engine.NewScene("Init");
        Platform::GameObject& requests = engine.CreateObject("RequestManager");
        requests.AddComponent<Network::API::Management::RequestManaget>();
        requests.AddComponent<Network::API::Requests::GetGenerateLevelDatalListRequest>().SetURL(url);
        generator = &engine.CreateObject("LevelsGenerator").AddComponent<Generators::LevelsGenerator>();
        http = &engine.GetSystem<Platform::HttpService>();
        engine.Step();  // the generator starts and sends its own request
        http->WaitForReplies();
        engine.Step();
    }
    Platform::Engine engine;
    Generators::LevelsGenerator* generator = nullptr;
    Platform::HttpService* http = nullptr;
};

void BM_DeliverTableReplyAndSwap(benchmark::State& state) {
    BenchServer server;
    TableScene scene(server.Url("table"));
    Platform::Ref<Generators::LevelsGenerator> generator(scene.generator);
    int swaps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Network::API::Management::RequestManaget::Instance()->SendGetGenerateLevelDatalListRequest(
            [&](const Network::API::Requests::GetGenerateLevelDatalListRequestResult& result) {
                if (Generators::LevelsGenerator* g = generator.Get())
                    swaps += g->TakeServerTable(result) ? 1 : 0;
            });
        scene.http->WaitForReplies();
        state.ResumeTiming();
        scene.http->DeliverReplies();
    }
    state.counters["swaps"] = swaps;
    state.counters["rows"] =
        static_cast<double>(scene.generator->LevelsGenerateDatas().LevelsGenerateDatas().size());
}
BENCHMARK(BM_DeliverTableReplyAndSwap)->Unit(benchmark::kMicrosecond)->Iterations(300);

// An empty frame's cost with and without a request on its way: the difference is what a pending
// request adds to a frame.
void BM_FrameWhileARequestIsPending(benchmark::State& state) {
    const bool pending = state.range(0) != 0;
    BenchServer server;
    Platform::Engine engine;
    engine.NewScene("Frame");
    auto& http = engine.GetSystem<Platform::HttpService>();
    Platform::HttpLimits limits;
    limits.deadline = std::chrono::minutes(10);
    http.SetLimits(limits);
    if (pending) {
        Platform::HttpRequest request;
        request.url = server.Url("silent");
        http.Send(request, [](Platform::HttpResponse&) {});
    }
    for (auto _ : state)
        engine.Step();
    state.counters["pending"] = static_cast<double>(http.PendingCount());
}
BENCHMARK(BM_FrameWhileARequestIsPending)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
