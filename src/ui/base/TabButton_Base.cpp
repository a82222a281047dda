/*
 * Registers the run-time type of the tab base without payload.
 */
#include "ui/base/TabButton_Base.h"

namespace UI {

GA_REGISTER_TYPE_NAMED(TabButton_Base<void>, "TabButton_Base", ::Platform::TypeKind::Component, false)

}  // namespace UI
