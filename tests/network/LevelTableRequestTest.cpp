// The level table from the game server, against a server inside the test (127.0.0.1, a free port)
// and short client limits: a good table replaces the default for the rest of the run; every way the
// server can go wrong keeps the table in use, with one log line that says why; the request's
// callback comes once, on the main thread; the GET carries only the content type, and no log line,
// at any level, holds the authorization value or the session cookie.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generators/LevelGenerateData.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "generators/LevelsGenerator.h"
#include "network/GetGenerateLevelDatalListRequest.h"
#include "network/NetworkAPIManager.h"
#include "network/NetworkCache.h"
#include "network/RequestHeaderOption.h"
#include "network/RequestManaget.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpServer.h"
#include "platform/net/HttpService.h"
#include "platform/services/Deployment.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

using Generators::LevelsGenerateTableDatas;
using Generators::LevelsGenerator;
using Network::API::Requests::GetGenerateLevelDatalListRequestResult;

constexpr std::size_t kCap = 16 * 1024;
constexpr const char* kAuthorization = "Basic dGFibGVzOnMzY3JldC1wYXNz";
constexpr const char* kCookieValue = "c00kie-v4lue";

// The server's table: levels 1-3 with enemy health 41-43, so its rows are told from the default's.
constexpr const char* kServerTable =
    R"({"values": [["version", "9"], ["1", "41", "1", "1", "1", "1", "5", "0"],)"
    R"( ["2", "42", "1", "1", "1", "1", "5", "0"], ["3", "43", "1,5", "1", "1", "1", "5", "0"]]})";

LevelsGenerateTableDatas DefaultTable() {
    LevelsGenerateTableDatas table;
    std::string error;
    EXPECT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(
        R"({"values": [["version", "1"], ["1", "100", "1", "2", "1", "1", "5", "0"], ["2", "110", "1", "2", "1", "1", "5", "0"]]})",
        error))
        << error;
    return table;
}

class TableServer {
public:
    TableServer() {
        std::string error;
        EXPECT_TRUE(server.Bind(0, error)) << error;
        server.SetHandler([this](const Platform::HttpServerRequest& request,
                                 Platform::HttpServerResponse& response) {
            {
                std::lock_guard lock(mutex);
                seen.push_back(request);
            }
            const std::string path = request.target.substr(0, request.target.find('?'));
            response.contentType = "application/json";
            if (path == "/table") {
                response.body = kServerTable;
            } else if (path == "/missing") {
                response.status = 404;
                response.body = R"({"error": "no such sheet"})";
            } else if (path == "/server-error") {
                response.status = 500;
                response.body = kServerTable;  // a good body does not make a failed reply good
            } else if (path == "/malformed") {
                response.body = R"({"values": [["version", "2"], ["1", "50", "1", "1", "1", "1", "5", "0"],)"
                                R"( ["2", "55", "1", "one", "1", "1", "5", "0"]]})";
            } else if (path == "/not-json") {
                response.contentType = "text/html";
                response.body = "<html><body>Sign in</body></html>";
            } else if (path == "/not-utf8") {
                response.body =
                    "{\"values\": [[\"version\", \"1\"], [\"1\", \"50\", \"1\", \"1\", \"1\", \"1\", \"5\", "
                    "\"0\", \"caf\xe9\"]]}";
            } else if (path == "/no-rows") {
                response.body = R"({"values": [["version", "3"]]})";
            } else if (path == "/huge") {
                response.body = std::string(R"({"values": [["version", "1"]], "pad": ")") +
                                std::string(kCap, 'x') + "\"}";
            } else if (path == "/silent") {
                std::unique_lock lock(mutex);
                release.wait(lock, [this] { return released; });
            } else {
                response.status = 404;
            }
        });
        server.Start();
    }
    ~TableServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
    }

    std::string Url(const std::string& target) const { return server.BaseUrl() + target.substr(1); }
    std::vector<Platform::HttpServerRequest> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    Platform::HttpServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    std::vector<Platform::HttpServerRequest> seen;
};

// Every log line at every level while it lives.
class FullLog {
public:
    FullLog() : previous(Platform::Log::GetLevel()) {
        Platform::Log::SetLevel(Platform::Log::Level::Trace);
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level level, std::string_view line, void* user) {
                static_cast<FullLog*>(user)->lines.emplace_back(level, std::string(line));
            },
            this);
    }
    ~FullLog() {
        Platform::Log::SetCaptureSink(nullptr, nullptr);
        Platform::Log::SetLevel(previous);
    }
    // The lines from the levels generator about the server's table.
    std::vector<std::string> GeneratorLines() const {
        std::vector<std::string> out;
        for (const auto& [level, line] : lines) {
            if (line.find("levels generator:") == std::string::npos)
                continue;
            for (const char* topic : {"using the server's table", "the server's table has no rows",
                                      "level-table request", "server's level table"}) {
                if (line.find(topic) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }
    std::vector<std::pair<Platform::Log::Level, std::string>> lines;

private:
    Platform::Log::Level previous;
};

class LevelTableRequestTest : public ::testing::Test {
protected:
    LevelTableRequestTest() {
        auto opened = Platform::PreferenceStore::Open((scratch.path / "save.db").string());
        preferences = std::move(opened.store);
        Reset();
    }
    ~LevelTableRequestTest() override {
        cache.reset();
        engine.reset();
    }

    // A new game: the managers are single and pinned, so a first scene of their own needs an engine
    // of its own. The preference store stays, as the device's does.
    void Reset() {
        cache.reset();
        engine.reset();
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(nullptr, preferences.get());
        Platform::HttpLimits limits;
        limits.connectTimeout = std::chrono::milliseconds(500);
        limits.deadline = std::chrono::milliseconds(400);
        limits.maxBodyBytes = kCap;
        engine->GetSystem<Platform::HttpService>().SetLimits(limits);
        engine->NewScene("Init");
    }

    // The first scene's part in this: the deployment's settings, the network cache, the request
    // manager with its level-table request, and the levels generator on the default table.
    void Boot(const std::string& url) {
        Platform::DeploymentSettings settings;
        settings.levelTableUrl = url;
        settings.authorization = kAuthorization;
        engine->GetSystem<Platform::Deployment>().SetSettings(settings);
        cache = std::make_unique<Network::API::Local::NetworkCache>();
        cache->OnLoaded();
        Platform::GameObject& requests = engine->CreateObject("RequestManager");
        requests.AddComponent<Network::API::Management::RequestManaget>();
        requests.AddComponent<Network::API::Requests::GetGenerateLevelDatalListRequest>();
        engine->CreateObject("NetworkAPIManager").AddComponent<Network::API::Management::NetworkAPIManager>();
        generator = &engine->CreateObject("LevelsGenerator").AddComponent<LevelsGenerator>();
        generator->ReplaceLevelsGenerateDatas(DefaultTable(), "the test's default table");
    }

    // Runs the frame in which the generator starts (and sends), then frames until every reply is in.
    void RunUntilReplied() {
        Platform::HttpService& http = engine->GetSystem<Platform::HttpService>();
        engine->Step();
        for (int frame = 0; frame < 10 && http.PendingCount() > 0; ++frame) {
            http.WaitForReplies();
            engine->Step();
        }
        EXPECT_EQ(http.PendingCount(), 0u);
        engine->Step();
    }

    int FirstRowHealth() const {
        return generator->LevelsGenerateDatas().LevelsGenerateDatas().front().EnemyHealth;
    }

    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::PreferenceStore> preferences;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Network::API::Local::NetworkCache> cache;
    LevelsGenerator* generator = nullptr;
    TableServer server;
};

TEST_F(LevelTableRequestTest, AGoodTableIsUsedAndEveryFaultyReplyKeepsTheTableInUseSayingWhy) {
    struct Case {
        const char* name;
        std::string url;
        int firstRowHealth;  // of the table in use afterwards
        bool valid;          // the request finished
        std::int64_t code;
        std::vector<std::string> logLine;  // the one line the generator writes, by its parts
    };
    std::string refused;
    {
        Platform::HttpServer closed;
        std::string error;
        ASSERT_TRUE(closed.Bind(0, error));
        refused = closed.BaseUrl() + "table";
    }
    const std::vector<Case> cases = {
        {"a good table",
         server.Url("/table?sheet=levels"),
         41,
         true,
         200,
         {"using the server's table", "3 rows"}},
        {"a 404 with an error object", server.Url("/missing"), 100, true, 404, {"status 404", "stays"}},
        {"a 500 even with a table in its body",
         server.Url("/server-error"),
         100,
         true,
         500,
         {"status 500", "stays"}},
        {"a cell that is not a number",
         server.Url("/malformed"),
         100,
         true,
         200,
         {"malformed", "row 2, cell 3", "stays"}},
        {"a body that is not JSON", server.Url("/not-json"), 100, true, 200, {"malformed", "stays"}},
        {"a body that is not UTF-8", server.Url("/not-utf8"), 100, true, 200, {"not UTF-8", "stays"}},
        {"a table without rows", server.Url("/no-rows"), 100, true, 200, {"has no rows", "stays"}},
        {"a reply over the size cap",
         server.Url("/huge"),
         100,
         false,
         0,
         {"did not finish", "size cap", "stays"}},
        {"a server that never answers",
         server.Url("/silent"),
         100,
         false,
         0,
         {"did not finish", "time-out", "stays"}},
        {"nothing listening", refused, 100, false, 0, {"did not finish", "connection error", "stays"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullLog log;
        Reset();
        Boot(c.url);

        int calls = 0;
        bool onMainThread = false;
        GetGenerateLevelDatalListRequestResult seen;
        const auto main = std::this_thread::get_id();
        ASSERT_NE(Network::API::Management::RequestManaget::Instance(), nullptr);
        ASSERT_TRUE(
            Network::API::Management::RequestManaget::Instance()->SendGetGenerateLevelDatalListRequest(
                [&](const GetGenerateLevelDatalListRequestResult& result) {
                    ++calls;
                    onMainThread = std::this_thread::get_id() == main;
                    seen = result;
                }));
        EXPECT_EQ(calls, 0);
        RunUntilReplied();

        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(seen.IsValid(), c.valid);
        EXPECT_EQ(seen.Code(), c.code);
        EXPECT_EQ(seen.IsNetworkError(), !c.valid);
        if (!c.valid) {
            EXPECT_TRUE(seen.Response().empty());
        }
        EXPECT_EQ(FirstRowHealth(), c.firstRowHealth);

        const std::vector<std::string> lines = log.GeneratorLines();
        ASSERT_EQ(lines.size(), 1u) << "one line per reply";
        for (const std::string& part : c.logLine)
            EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
        cache.reset();
    }
}

TEST_F(LevelTableRequestTest, TheTableIsUsedFromTheNextLevelOnAndTheGetCarriesOnlyTheContentType) {
    Boot(server.Url("/table?sheet=levels&v=2"));
    preferences->Set(cache->SessionCookieKey(), std::string("_staging_torvale_session=") + kCookieValue);
    cache->OnLoaded();  // now with a stored session, which this request must not send

    EXPECT_EQ(generator->SelectLevelRow(1)->EnemyHealth, 100) << "before the reply: the default table";
    RunUntilReplied();
    EXPECT_EQ(generator->SelectLevelRow(1)->EnemyHealth, 41);
    EXPECT_EQ(generator->SelectLevelRow(3)->EnemySpeedMultipline, 1.5f);

    const std::vector<Platform::HttpServerRequest> seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u) << "one GET per start, no retry";
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/table?sheet=levels&v=2");
    ASSERT_NE(seen[0].headers.Find("Content-Type"), nullptr);
    EXPECT_EQ(*seen[0].headers.Find("Content-Type"), "application/json");
    EXPECT_FALSE(seen[0].headers.Has("Authorization"));
    EXPECT_FALSE(seen[0].headers.Has("Cookie"));
    EXPECT_TRUE(seen[0].body.empty());
}

TEST_F(LevelTableRequestTest, WithoutAUrlNothingIsSentAndOneLineSaysSo) {
    FullLog log;
    Boot("");
    RunUntilReplied();
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(FirstRowHealth(), 100);
    int lines = 0;
    for (const auto& [level, line] : log.lines)
        lines += line.find("no level-table URL") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(LevelTableRequestTest, NoLogLineAtAnyLevelHoldsTheAuthorizationOrTheSessionCookie) {
    FullLog log;
    Boot(server.Url("/table"));
    cache->SetSessionCookie(std::string("_staging_torvale_session=") + kCookieValue);
    using Network::API::Management::NetworkAPIManager;
    // The toolkit's way too: the general client and a decorated request, to a URL that may carry the
    // credentials and to one that may not.
    Platform::HttpClient* client = NetworkAPIManager::Client();
    ASSERT_NE(client, nullptr);
    NetworkAPIManager::ApplyHttpClientHeaders(*client);
    Platform::HttpRequest viaClient;
    viaClient.url = server.Url("/table");
    client->Send(viaClient, [](Platform::HttpResponse&) {});
    for (const std::string& url : {server.Url("/missing"), std::string("http://localhost:1/")}) {
        Platform::HttpRequest decorated;
        decorated.url = url;
        NetworkAPIManager::ApplyRequestHeaders(decorated, Network::API::Management::RequestHeaderOption::All);
        engine->GetSystem<Platform::HttpService>().Send(decorated, [](Platform::HttpResponse&) {});
    }
    RunUntilReplied();
    EXPECT_TRUE(server.Seen().front().headers.Has("Authorization") ||
                server.Seen().back().headers.Has("Authorization"))
        << "the credentials did travel, to 127.0.0.1";
    engine->NewScene("Next");
    engine->Step();
    ASSERT_FALSE(log.lines.empty());
    for (const auto& [level, line] : log.lines) {
        EXPECT_EQ(line.find(kAuthorization), std::string::npos) << line;
        EXPECT_EQ(line.find("dGFibGVz"), std::string::npos) << line;
        EXPECT_EQ(line.find(kCookieValue), std::string::npos) << line;
    }
}

}  // namespace
