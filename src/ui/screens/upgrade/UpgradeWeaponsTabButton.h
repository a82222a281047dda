#pragma once
// A tab of the weapon upgrade screen. A click on a tab that is not selected raises OnClick with the
// tab it opens; the selected tab shows its active look and takes no clicks.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "ui/base/TabButton_Base.h"
#include "ui/screens/upgrade/UpgradeWeaponPanelType.h"

namespace Platform {
class Image;
}

GA_DECLARE_BUTTON_BASE(UI::Screens::UpgradeWeaponPanelType)
GA_DECLARE_TAB_BUTTON_BASE(UI::Screens::UpgradeWeaponPanelType)

namespace UI {

class UpgradeWeaponsTabButton : public TabButton_Base<Screens::UpgradeWeaponPanelType> {
    GA_COMPONENT(UpgradeWeaponsTabButton, TabButton_Base<Screens::UpgradeWeaponPanelType>)
public:
    static void Describe(Platform::TypeBuilder<UpgradeWeaponsTabButton>& t);

    /// The tab this button opens.
    Screens::UpgradeWeaponPanelType OpenPanel() const { return openPanel; }
    /// Selected: the active background and icon colour, not interactable; else the other look,
    /// interactable.
    void SetState(bool isSelectedState) override;

    // designer-set
    Screens::UpgradeWeaponPanelType openPanel = Screens::UpgradeWeaponPanelType::Firearms;
    Platform::Ref<Platform::Image> bgImage;
    std::string bgActiveSprite;
    std::string bgUnActiveSprite;
    Platform::Ref<Platform::Image> iconImage;
    glm::vec4 iconActiveColor{1.0f};
    glm::vec4 iconUnActiveColor{1.0f, 1.0f, 1.0f, 0.5f};

protected:
    /// Raises OnClick with openPanel, unless this tab is already selected.
    void ClickButton() override;
};

}  // namespace UI
