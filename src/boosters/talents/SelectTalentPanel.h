#pragma once
// Stand-in for the talent selection panel until talents are built: showing and closing switch its
// scene object. It deals no cards and does not freeze the game yet.
#include "platform/core/Component.h"

namespace Boosters::Talents::UI {

class SelectTalentPanel : public Platform::Component {
    GA_COMPONENT(SelectTalentPanel, Platform::Component)
public:
    /// Activates the panel's scene object.
    void Show();
    /// Deactivates it.
    void Close();
};

}  // namespace Boosters::Talents::UI
