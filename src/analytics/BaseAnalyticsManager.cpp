/*
 * Registers the abstract provider base with the platform's component system.
 */
#include "analytics/BaseAnalyticsManager.h"

namespace Analytics {

GA_REGISTER_ABSTRACT_COMPONENT(BaseAnalyticsManager)

}  // namespace Analytics
