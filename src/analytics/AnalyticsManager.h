#pragma once
// Stand-in for the analytics facade until its providers are built: the persistent manager that
// gameplay reports events to. It only writes each event to the log at debug level. The operations are
// virtual, as in the facade's catalogue interface.
#include <string>
#include "platform/core/Component.h"

namespace GameData {
class LevelSessionData;
}

namespace Analytics {

class AnalyticsManager : public Platform::Component {
    GA_COMPONENT(AnalyticsManager, Platform::Component)
public:
    /// The live AnalyticsManager; null before the first scene has woken it and after it is gone.
    static AnalyticsManager* Instance();

    /// A game level (not a boss level) starts.
    virtual void StartLevelEvent(int level);
    /// The level was won; carries the level's statistics.
    virtual void CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData);
    /// The level was lost; carries the level's statistics.
    virtual void FaildLevelEvent(const GameData::LevelSessionData& levelSessionData);
    /// Vibration was switched on or off.
    virtual void ChangeVibroSettingsEvent(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Analytics
