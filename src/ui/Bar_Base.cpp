#include "ui/Bar_Base.h"

namespace UI::Bars {

GA_REGISTER_COMPONENT(Bar_Base)

}  // namespace UI::Bars
