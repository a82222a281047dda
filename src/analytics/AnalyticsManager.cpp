/*
 * Keeps a single AnalyticsManager across scene changes and turns each reported event into one
 * debug log line. The first instance to wake holds the shared pointer; a later one destroys its
 * own game object and returns before it is made persistent.
 */
#include "analytics/AnalyticsManager.h"

#include "game_data/LevelSessionData.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
namespace Analytics {

namespace {
AnalyticsManager* instance = nullptr;
}

AnalyticsManager* AnalyticsManager::Instance() {
    return instance;
}

void AnalyticsManager::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::OnDestroy() {
    // A discarded duplicate is not the holder, so its removal must leave the pointer alone.
    if (instance == this)
        instance = nullptr;
}

void AnalyticsManager::StartLevelEvent(int level) {
    Platform::Log::Debug("analytics: lvl_start level {}", level);
}

void AnalyticsManager::CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    // Only the level number is read from the session data.
    Platform::Log::Debug("analytics: lvl_complite level {}", levelSessionData.CurrentLevel());
}

void AnalyticsManager::FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    Platform::Log::Debug("analytics: lvl_faild level {}", levelSessionData.CurrentLevel());
}

void AnalyticsManager::ChangeVibroSettingsEvent(bool value) {
    Platform::Log::Debug("analytics: change_vibro_settings {}", value);
}

GA_REGISTER_COMPONENT(AnalyticsManager)

}  // namespace Analytics
