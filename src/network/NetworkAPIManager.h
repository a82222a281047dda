#pragma once
// Holds the game's HTTP client objects and knows the game's standard headers: content type,
// authorization, user agent and session cookie. The level-table request needs none of this (it is a
// plain GET); these are the means for further server operations.
//
// Credentials (the authorization value and the session cookie) are attached only to URLs that may
// carry them: https, or plain http to 127.0.0.1. They never appear in a log line.
//
// The newest copy is the Instance (a later one replaces an earlier one).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "network/RequestHeaderOption.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class HttpClient;
struct HttpRequest;
struct HttpResponse;
}  // namespace Platform

namespace Network::API::Local {
class NetworkCache;
}

namespace Network::API::Management {

class HeaderPostClient;

class NetworkAPIManager : public Platform::Component {
    GA_COMPONENT(NetworkAPIManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<NetworkAPIManager>& t);

    NetworkAPIManager();
    ~NetworkAPIManager() override;

    static NetworkAPIManager* Instance();
    /// The general client (default headers applied); null without a live manager or with
    /// `useHttpClient` off.
    static Platform::HttpClient* Client();
    /// The POST client; null without a live manager or with `usePostClient` off.
    static HeaderPostClient* PostClient();

    /// userAgentName + " android " + the application's version + " " + defaultAppName.
    static std::string UserAgentValue();
    /// Adds Authorization, User-Agent and (ApplyHttpClientCookie) the cookie to the client's default
    /// headers. An authorization value that is not set is left out.
    static void ApplyHttpClientHeaders(Platform::HttpClient& client);
    /// Replaces the client's "Cookie" default header by the stored session cookie, as stored; nothing
    /// when none is stored.
    static void ApplyHttpClientCookie(Platform::HttpClient& client);
    /// Sets the headers of `headerOptions` on `request`, in the order 1, 2, 4, 8. Content-Type also
    /// sets the upload's type; Cookie is "_staging_torvale_session=" + the bare cookie, only when one
    /// is stored. Authorization and Cookie are left off (logged, without values) when the request's URL
    /// may not carry credentials, and Authorization when no value is set.
    static void ApplyRequestHeaders(Platform::HttpRequest& request, RequestHeaderOption headerOptions);
    /// Uploads the UTF-8 bytes of `body`; the reply is received into memory.
    static void ApplyUTF8Body(Platform::HttpRequest& request, std::string_view body);
    static std::string CreateUTF8Body(std::string_view body);
    /// Writes "Test url: …\nBody: …\nResponse: …" to the log.
    static void LogTestRequest(std::string_view url, const nlohmann::json& body,
                               const nlohmann::json& responce);
    /// Stores the session cookie a reply's "Set-Cookie" carries, from the cookie's name to the next ";"
    /// (or the end), and refreshes the general client's cookie. A reply without it changes nothing.
    static void SaveCookie(const Platform::HttpResponse& response);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Local::NetworkCache> cache;
    bool usePostClient = true;
    bool useHttpClient = true;
    std::unique_ptr<Platform::HttpClient> client;
    std::unique_ptr<HeaderPostClient> postClient;
};

}  // namespace Network::API::Management
