/*
 * Keeps the authorization value and the session state in memory and mirrors the session part to
 * the preference store. OnLoaded fills the members from the deployment and the store; after that
 * the getters read memory only, and each setter updates memory before it calls Persist. Both store
 * entries are prefixed with `key`, so changing that field makes earlier saved values unreachable.
 */
#include "network/NetworkCache.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "platform/services/Deployment.h"
#include "platform/storage/PreferenceStore.h"

namespace Network::API::Local {
namespace {

using Single = Platform::SingleInstance<NetworkCache>;

// Looked up at each use, and null while no engine is running; callers have to check.
Platform::PreferenceStore* Preferences() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    return engine != nullptr ? engine->GetPreferenceStore() : nullptr;
}

}  // namespace

void NetworkCache::Describe(Platform::TypeBuilder<NetworkCache>& t) {
    t.Field("key", &NetworkCache::key);
    t.Field("defaultAppName", &NetworkCache::defaultAppName);
    t.Field("userAgentName", &NetworkCache::userAgentName);
    t.Field("singleton", &NetworkCache::singleton);
}

NetworkCache* NetworkCache::Instance() {
    return Single::Instance();
}

NetworkCache::~NetworkCache() {
    Single::Release(*this);
}

const std::string& NetworkCache::PlatformName() const {
    static const std::string name = "Android";
    return name;
}

// Without an engine, a deployment or a store, the matching members keep what they had, which is
// empty on a first load.
void NetworkCache::OnLoaded() {
    if (singleton)
        Single::Replace(*this);
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (engine != nullptr) {
        if (const auto* deployment = engine->FindSystem<Platform::Deployment>())
            authorizationToken = deployment->Settings().authorization;
    }
    if (const Platform::PreferenceStore* preferences = Preferences()) {
        app_consts_md5 = preferences->Get(AppConstsMd5Key());
        sessionCookie = preferences->Get(SessionCookieKey());
    }
    Platform::Log::Debug("network cache '{}': authorization {}, session cookie {}", key,
                         authorizationToken.empty() ? "not set" : "set",
                         sessionCookie.empty() ? "none" : "stored");
}

// An empty value ends the session, since HasSession only tests for emptiness; the empty text is
// persisted too.
void NetworkCache::SetSessionCookie(std::string value) {
    sessionCookie = std::move(value);
    Persist(SessionCookieKey(), sessionCookie);
}

std::string NetworkCache::SessionCookieClean() const {
    const std::string name = kSessionCookieName;
    std::string clean = sessionCookie;
    // The search resumes at the erase position, because the rest of the text has moved up to it. A
    // name stored twice before "abc" is thus removed twice, leaving "abc".
    for (auto at = clean.find(name); at != std::string::npos; at = clean.find(name, at))
        clean.erase(at, name.size());
    return clean;
}

void NetworkCache::SetApp_consts_md5(std::string value) {
    app_consts_md5 = std::move(value);
    Persist(AppConstsMd5Key(), app_consts_md5);
}

void NetworkCache::Persist(const std::string& entry, const std::string& value) const {
    Platform::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr) {
        Platform::Log::Warning("network cache '{}': no preference store; {} is kept for this run only", key,
                               entry);
        return;
    }
    // The store logs a failed write itself, without the value.
    preferences->Set(entry, value);
}

GA_REGISTER_ASSET(NetworkCache)

}  // namespace Network::API::Local
