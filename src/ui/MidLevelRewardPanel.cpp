/*
 * Shows and hides the panel by switching its whole scene object; IsRewardModeEnabled stays as it
 * was.
 */
#include "ui/MidLevelRewardPanel.h"

#include "platform/core/GameObject.h"

namespace UI {

void MidLevelRewardPanel::Open() {
    gameObject().SetActive(true);
}

void MidLevelRewardPanel::Close() {
    gameObject().SetActive(false);
}

GA_REGISTER_COMPONENT(MidLevelRewardPanel)

}  // namespace UI
