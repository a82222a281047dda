#pragma once
// The game's network identity (application and user-agent names, the authorization value) and the
// session state kept in the platform preference store across runs: the server's session cookie and
// the app-constants digest. Loaded once as a data asset; the copy loaded with `singleton` set is
// NetworkCache::Instance().
//
// The authorization value is a deployment setting (--config "authorization"), taken when the asset
// loads and kept in memory only. It and the session cookie are secrets: nothing here logs them.
#include <string>

#include "platform/core/DataAsset.h"

namespace Network::API::Local {

class NetworkCache : public Platform::DataAsset {
    GA_ASSET(NetworkCache, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<NetworkCache>& t);

    /// The registered cache; null before one loaded and after it is gone.
    static NetworkCache* Instance();

    NetworkCache() = default;
    ~NetworkCache() override;

    const std::string& PlatformName() const;
    const std::string& DefaultAppName() const { return defaultAppName; }
    const std::string& UserAgentName() const { return userAgentName; }
    /// The complete Authorization header value; empty when the deployment sets none.
    const std::string& AuthorizationToken() const { return authorizationToken; }

    /// The stored session cookie, as it was saved (its name included); empty when there is none.
    const std::string& SessionCookie() const { return sessionCookie; }
    /// Sets the session cookie and writes it to the preference store.
    void SetSessionCookie(std::string value);
    /// The session cookie with every "_staging_torvale_session=" taken out: its bare value.
    std::string SessionCookieClean() const;
    bool HasSession() const { return !sessionCookie.empty(); }

    const std::string& App_consts_md5() const { return app_consts_md5; }
    /// Sets the digest and writes it to the preference store.
    void SetApp_consts_md5(std::string value);

    /// The preference-store entries of this cache.
    std::string SessionCookieKey() const { return key + "/_staging_torvale_session"; }
    std::string AppConstsMd5Key() const { return key + "/app_consts_md5"; }

    /// Registers the instance (with `singleton`), takes the authorization value from the deployment
    /// and reads the session state from the preference store (empty when absent).
    void OnLoaded() override;

    /// The session cookie's name, as the server sets it.
    static constexpr const char* kSessionCookieName = "_staging_torvale_session=";

private:
    void Persist(const std::string& entry, const std::string& value) const;

    std::string key = "NetworkCache";
    std::string defaultAppName = "torvale";
    std::string userAgentName = "torvale-mobile";
    bool singleton = true;
    std::string authorizationToken;
    std::string sessionCookie;
    std::string app_consts_md5;
};

}  // namespace Network::API::Local
