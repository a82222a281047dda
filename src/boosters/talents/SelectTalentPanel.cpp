/*
 * Shows and hides the panel by switching the active state of the object it sits on.
 */
#include "boosters/talents/SelectTalentPanel.h"

#include "platform/core/GameObject.h"

namespace Boosters::Talents::UI {

void SelectTalentPanel::Show() {
    gameObject().SetActive(true);
}

void SelectTalentPanel::Close() {
    gameObject().SetActive(false);
}

GA_REGISTER_COMPONENT(SelectTalentPanel)

}  // namespace Boosters::Talents::UI
