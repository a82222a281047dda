// The request toolkit for server operations beyond the level table: the standard headers in their
// order, the session cookie taken from Set-Cookie and kept in the preference store, the user agent,
// and the POST client. No shipped operation uses these yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "network/HeaderPostClient.h"
#include "network/NetworkAPIManager.h"
#include "network/NetworkCache.h"
#include "network/RequestHeaderOption.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpServer.h"
#include "platform/net/HttpService.h"
#include "platform/services/Deployment.h"
#include "platform/services/Device.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

using Network::API::Local::NetworkCache;
using Network::API::Management::NetworkAPIManager;
using Network::API::Management::RequestHeaderOption;

constexpr const char* kAuthorization = "Basic YXBpOmtleQ==";

std::vector<std::pair<std::string, std::string>> Lines(const Platform::HttpHeaders& headers) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Platform::HttpHeader& h : headers)
        lines.emplace_back(h.name, h.value);
    return lines;
}

class NetworkToolkitTest : public ::testing::Test {
protected:
    NetworkToolkitTest() {
        preferences = std::move(Platform::PreferenceStore::Open((scratch.path / "save.db").string()).store);
        engine.SetStores(nullptr, preferences.get());
        engine.GetSystem<Platform::Device>().SetApplicationInfo("Gun Arena", "2.4.1");
        Platform::DeploymentSettings settings;
        settings.authorization = kAuthorization;
        engine.GetSystem<Platform::Deployment>().SetSettings(settings);
        engine.NewScene("Init");
        LoadCache();
        manager = &engine.CreateObject("NetworkAPIManager").AddComponent<NetworkAPIManager>();
    }

    void LoadCache() {
        cache = std::make_unique<NetworkCache>();
        cache->OnLoaded();
    }

    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::PreferenceStore> preferences;
    Platform::Engine engine;
    std::unique_ptr<NetworkCache> cache;
    NetworkAPIManager* manager = nullptr;
};

TEST_F(NetworkToolkitTest, HeaderOptionsAreSetInTheirOrderAndCredentialsOnlyWhereTheyMayGo) {
    const std::string userAgent = "torvale-mobile android 2.4.1 torvale";
    const std::string cookie = "_staging_torvale_session=abc";
    using H = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        RequestHeaderOption options;
        bool cookieStored;
        std::string url;
        H expected;
    };
    const RequestHeaderOption all = RequestHeaderOption::All;
    const std::vector<Case> cases = {
        {"all, no cookie stored",
         all,
         false,
         "https://api.example.org/v1",
         {{"Content-Type", "application/json"},
          {"Authorization", kAuthorization},
          {"User-Agent", userAgent}}},
        {"all, with a stored cookie: its name once",
         all,
         true,
         "https://api.example.org/v1",
         {{"Content-Type", "application/json"},
          {"Authorization", kAuthorization},
          {"User-Agent", userAgent},
          {"Cookie", cookie}}},
        {"cookie and content type",
         RequestHeaderOption::Cookie | RequestHeaderOption::ContentTypeJson,
         true,
         "https://api.example.org/v1",
         {{"Content-Type", "application/json"}, {"Cookie", cookie}}},
        {"user agent alone",
         RequestHeaderOption::UserAgent,
         true,
         "https://api.example.org/v1",
         {{"User-Agent", userAgent}}},
        {"plain http elsewhere: no credentials",
         all,
         true,
         "http://api.example.org/v1",
         {{"Content-Type", "application/json"}, {"User-Agent", userAgent}}},
        {"plain http to 127.0.0.1",
         all,
         true,
         "http://127.0.0.1:8765/",
         {{"Content-Type", "application/json"},
          {"Authorization", kAuthorization},
          {"User-Agent", userAgent},
          {"Cookie", cookie}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->SetSessionCookie(c.cookieStored ? cookie : "");
        Platform::HttpRequest request;
        request.url = c.url;
        NetworkAPIManager::ApplyRequestHeaders(request, c.options);
        EXPECT_EQ(Lines(request.headers), c.expected);
        EXPECT_EQ(request.contentType,
                  HasFlag(c.options, RequestHeaderOption::ContentTypeJson) ? "application/json" : "");
    }
}

TEST_F(NetworkToolkitTest, TheSessionCookieIsTakenFromSetCookieUpToItsSemicolon) {
    struct Case {
        const char* name;
        std::vector<std::string> setCookie;  // the reply's Set-Cookie lines
        std::string stored;                  // afterwards; "before" was stored first
    };
    const std::vector<Case> cases = {
        {"with attributes",
         {"_staging_torvale_session=abc; path=/; HttpOnly"},
         "_staging_torvale_session=abc"},
        {"to the end of the header", {"_staging_torvale_session=abc"}, "_staging_torvale_session=abc"},
        {"after another cookie",
         {"theme=dark; _staging_torvale_session=xyz; Secure"},
         "_staging_torvale_session=xyz"},
        {"on the second line",
         {"theme=dark", "_staging_torvale_session=q1; Path=/"},
         "_staging_torvale_session=q1"},
        {"an empty header changes nothing", {""}, "before"},
        {"another cookie changes nothing", {"theme=dark; Path=/"}, "before"},
        {"no header changes nothing", {}, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->SetSessionCookie("before");
        Platform::HttpResponse reply;
        reply.finished = true;
        reply.status = 200;
        for (const std::string& line : c.setCookie)
            reply.headers.Add("Set-Cookie", line);
        NetworkAPIManager::SaveCookie(reply);
        EXPECT_EQ(cache->SessionCookie(), c.stored);
        EXPECT_EQ(preferences->Get("NetworkCache/_staging_torvale_session"), c.stored);
        ASSERT_NE(NetworkAPIManager::Client(), nullptr);
        const std::string* header = NetworkAPIManager::Client()->DefaultHeaders().Find("Cookie");
        if (c.stored != "before") {
            ASSERT_NE(header, nullptr) << "the general client's cookie is refreshed";
            EXPECT_EQ(*header, c.stored);
        }
    }
}

TEST_F(NetworkToolkitTest, TheSessionSurvivesARestartAndItsCleanFormDropsTheName) {
    cache->SetSessionCookie("_staging_torvale_session=_staging_torvale_session=abc");
    cache->SetApp_consts_md5("d41d8cd9");
    LoadCache();  // the next run
    EXPECT_TRUE(cache->HasSession());
    EXPECT_EQ(cache->SessionCookie(), "_staging_torvale_session=_staging_torvale_session=abc");
    EXPECT_EQ(cache->SessionCookieClean(), "abc");
    EXPECT_EQ(cache->App_consts_md5(), "d41d8cd9");
    EXPECT_EQ(cache->AuthorizationToken(), kAuthorization) << "from the deployment, at every load";
    EXPECT_FALSE(preferences->Has("NetworkCache/authorization")) << "the authorization value is never stored";
}

TEST_F(NetworkToolkitTest, TheGeneralClientCarriesTheStandardHeadersAndThePostClientItsOwn) {
    cache->SetSessionCookie("_staging_torvale_session=abc");
    Platform::HttpClient* client = NetworkAPIManager::Client();
    ASSERT_NE(client, nullptr);
    NetworkAPIManager::ApplyHttpClientHeaders(*client);
    EXPECT_EQ(Lines(client->DefaultHeaders()), (std::vector<std::pair<std::string, std::string>>{
                                                   {"Authorization", kAuthorization},
                                                   {"User-Agent", "torvale-mobile android 2.4.1 torvale"},
                                                   {"Cookie", "_staging_torvale_session=abc"}}));

    Platform::HttpServer server;
    std::string error;
    ASSERT_TRUE(server.Bind(0, error)) << error;
    std::vector<Platform::HttpServerRequest> seen;
    server.SetHandler(
        [&](const Platform::HttpServerRequest& request, Platform::HttpServerResponse& response) {
            seen.push_back(request);
            response.body = "{}";
        });
    server.Start();
    Network::API::Management::HeaderPostClient* post = NetworkAPIManager::PostClient();
    ASSERT_NE(post, nullptr);
    post->Headers()["X-Game"] = "gunarena";
    post->Headers()["Content-Type"] = "application/json";
    int calls = 0;
    post->Post(server.BaseUrl() + "events", R"({"name":"café"})", [&](Platform::HttpResponse& reply) {
        ++calls;
        EXPECT_EQ(reply.status, 200);
    });
    auto& http = engine.GetSystem<Platform::HttpService>();
    http.WaitForReplies();
    engine.Step();
    EXPECT_EQ(calls, 1);
    server.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, R"({"name":"café"})");
    ASSERT_NE(seen[0].headers.Find("X-Game"), nullptr);
    EXPECT_EQ(*seen[0].headers.Find("X-Game"), "gunarena");
}

}  // namespace
