/*
 * Builds the HTTP clients when the manager wakes and puts the standard headers on the general
 * client or on single requests. Authorization and cookie values are read from NetworkCache at each
 * call; the manager keeps no copy of its own beyond the general client's default headers. A
 * reply's cookie travels the other way: SaveCookie stores it in the cache and then refreshes the
 * general client from there. The cache has to be loaded before Awake runs for that client to start
 * out with its authorization and cookie.
 */
#include "network/NetworkAPIManager.h"

#include <optional>

#include "network/HeaderPostClient.h"
#include "network/NetworkCache.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpUrl.h"
#include "platform/services/Device.h"

namespace Network::API::Management {
namespace {

using Local::NetworkCache;
using Single = Platform::SingleInstance<NetworkAPIManager>;

// A URL that does not parse counts as one that may not carry credentials.
bool MayCarryCredentials(const Platform::HttpRequest& request) {
    const std::optional<Platform::HttpUrl> url = Platform::HttpUrl::Parse(request.url);
    return url && url->MayCarryCredentials();
}

// The raw text of an unparsable URL stays out of the log; a fixed phrase takes its place.
std::string ForLog(const Platform::HttpRequest& request) {
    const std::optional<Platform::HttpUrl> url = Platform::HttpUrl::Parse(request.url);
    return url ? url->ForLog() : std::string("an invalid URL");
}

}  // namespace

void NetworkAPIManager::Describe(Platform::TypeBuilder<NetworkAPIManager>& t) {
    t.Field("cache", &NetworkAPIManager::cache);
    t.Field("usePostClient", &NetworkAPIManager::usePostClient);
    t.Field("useHttpClient", &NetworkAPIManager::useHttpClient);
}

// Constructor and destructor are defined here because the header only forward-declares HttpClient
// and HeaderPostClient, and unique_ptr needs the complete type to delete what it owns.
NetworkAPIManager::NetworkAPIManager() = default;
NetworkAPIManager::~NetworkAPIManager() = default;

NetworkAPIManager* NetworkAPIManager::Instance() {
    return Single::Instance();
}

Platform::HttpClient* NetworkAPIManager::Client() {
    NetworkAPIManager* manager = Instance();
    return manager != nullptr ? manager->client.get() : nullptr;
}

HeaderPostClient* NetworkAPIManager::PostClient() {
    NetworkAPIManager* manager = Instance();
    return manager != nullptr ? manager->postClient.get() : nullptr;
}

void NetworkAPIManager::Awake() {
    Single::Replace(*this);
    // The clients and the session they carry serve every scene of the run.
    engine().DontDestroyOnLoad(gameObject());
    if (useHttpClient) {
        client = std::make_unique<Platform::HttpClient>(engine());
        ApplyHttpClientHeaders(*client);
    }
    // Unlike the general client, this one is given no default headers here.
    if (usePostClient)
        postClient = std::make_unique<HeaderPostClient>(engine());
}

void NetworkAPIManager::OnDestroy() {
    Single::Release(*this);
}

// Each part has its own fallback, so the value is complete even this early: with neither a cache
// nor an engine it is "torvale-mobile android 0 torvale".
std::string NetworkAPIManager::UserAgentValue() {
    const NetworkCache* cache = NetworkCache::Instance();
    const std::string userAgentName = cache != nullptr ? cache->UserAgentName() : "torvale-mobile";
    const std::string appName = cache != nullptr ? cache->DefaultAppName() : "torvale";
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    const std::string version =
        engine != nullptr ? engine->GetSystem<Platform::Device>().ApplicationVersion() : std::string("0");
    return userAgentName + " android " + version + " " + appName;
}

void NetworkAPIManager::ApplyHttpClientHeaders(Platform::HttpClient& client) {
    const NetworkCache* cache = NetworkCache::Instance();
    if (cache != nullptr && !cache->AuthorizationToken().empty())
        client.DefaultHeaders().Set("Authorization", cache->AuthorizationToken());
    client.DefaultHeaders().Set("User-Agent", UserAgentValue());
    ApplyHttpClientCookie(client);
}

// The stored value includes the cookie's name, such as "_staging_torvale_session=abc", so it
// serves as the whole header. Without a session a Cookie header set earlier stays on the client;
// nothing here removes it.
void NetworkAPIManager::ApplyHttpClientCookie(Platform::HttpClient& client) {
    const NetworkCache* cache = NetworkCache::Instance();
    if (cache != nullptr && cache->HasSession())
        client.DefaultHeaders().Set("Cookie", cache->SessionCookie());
}

void NetworkAPIManager::ApplyRequestHeaders(Platform::HttpRequest& request,
                                            RequestHeaderOption headerOptions) {
    const NetworkCache* cache = NetworkCache::Instance();
    // One check decides for both Authorization and Cookie. Content type and user agent are set
    // whatever the URL is.
    const bool credentialsAllowed = MayCarryCredentials(request);
    if (HasFlag(headerOptions, RequestHeaderOption::ContentTypeJson)) {
        request.headers.Set("Content-Type", "application/json");
        request.contentType = "application/json";
    }
    // A value that is not set is skipped silently; the warning is kept for a value that exists but
    // is held back because of the URL.
    if (HasFlag(headerOptions, RequestHeaderOption::DefualtAuthorizationToken) && cache != nullptr &&
        !cache->AuthorizationToken().empty()) {
        if (credentialsAllowed)
            request.headers.Set("Authorization", cache->AuthorizationToken());
        else
            Platform::Log::Warning("network: no Authorization header for {}: credentials go only over https",
                                   ForLog(request));
    }
    if (HasFlag(headerOptions, RequestHeaderOption::UserAgent))
        request.headers.Set("User-Agent", UserAgentValue());
    if (HasFlag(headerOptions, RequestHeaderOption::Cookie) && cache != nullptr && cache->HasSession()) {
        // Stripping the name and putting it back makes it appear exactly once: a stored "abc" and
        // a stored "_staging_torvale_session=abc" both give "_staging_torvale_session=abc".
        if (credentialsAllowed)
            request.headers.Set("Cookie", NetworkCache::kSessionCookieName + cache->SessionCookieClean());
        else
            Platform::Log::Warning("network: no session cookie for {}: credentials go only over https",
                                   ForLog(request));
    }
}

// Replaces the body with a copy, so the viewed text need not outlive the call. The content type is
// not touched; that is the job of the ContentTypeJson flag.
void NetworkAPIManager::ApplyUTF8Body(Platform::HttpRequest& request, std::string_view body) {
    request.body = CreateUTF8Body(body);
}

std::string NetworkAPIManager::CreateUTF8Body(std::string_view body) {
    // Our strings are UTF-8 already; the bytes are the text.
    return std::string(body);
}

void NetworkAPIManager::LogTestRequest(std::string_view url, const nlohmann::json& body,
                                       const nlohmann::json& responce) {
    // Compact output on one line. The replace handler matters: with the default one, dump throws
    // on a string that is not valid UTF-8, and a log call would then fail its caller.
    const auto text = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    Platform::Log::Info("Test url: {}\nBody: {}\nResponse: {}", url, text(body), text(responce));
}

void NetworkAPIManager::SaveCookie(const Platform::HttpResponse& response) {
    const std::string name = NetworkCache::kSessionCookieName;
    for (const std::string& header : response.headers.FindAll("Set-Cookie")) {
        const auto start = header.find(name);
        if (start == std::string::npos)
            continue;
        // The attributes after the first ";" are dropped: "_staging_torvale_session=abc; Path=/"
        // is stored as "_staging_torvale_session=abc".
        const auto end = header.find(';', start);
        NetworkCache* cache = NetworkCache::Instance();
        if (cache == nullptr) {
            Platform::Log::Warning(
                "network: a session cookie arrived but there is no network cache to keep it");
            return;
        }
        cache->SetSessionCookie(
            header.substr(start, end == std::string::npos ? std::string::npos : end - start));
        Platform::Log::Debug("network: session cookie stored");
        // The cache must be written first, because ApplyHttpClientCookie reads the value back from
        // it. Without a general client the cookie is still stored.
        if (Platform::HttpClient* general = Client())
            ApplyHttpClientCookie(*general);
        // The first matching header wins; later ones in the same reply are not looked at.
        return;
    }
}

GA_REGISTER_COMPONENT(NetworkAPIManager)

}  // namespace Network::API::Management
