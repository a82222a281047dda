#pragma once
// One analytics service behind the facade: maps each product event to the service's own names.
#include "analytics/IAnalyticsEvents.h"
#include "platform/core/Component.h"

namespace Analytics {

class BaseAnalyticsManager : public Platform::Component, public IAnalyticsEvents {
    GA_COMPONENT(BaseAnalyticsManager, Platform::Component)
public:
    /// Called once by the facade when it wakes.
    virtual void Init() = 0;
};

}  // namespace Analytics
