#pragma once
// One tab of the main menu's bottom bar: it opens the screen `keyPanel` names. The selected tab is
// `offsetWidthValue` normal widths wide, its icon lifted and enlarged, its name shown and its
// highlight on; the others are one width, icon down, name hidden. A selected tab takes no tap. A tab
// that is not working yet (`isWork` false) shows but does nothing when tapped.
//
// The state animation runs on real time, so it moves while a screen holds game time at 0.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Sequence.h"
#include "ui/base/TabButton_Base.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace UI::Screens::MainScreen {

class ButtonBottomMenu : public UI::TabButton_Base<> {
    GA_COMPONENT(ButtonBottomMenu, UI::TabButton_Base<>)
public:
    static void Describe(Platform::TypeBuilder<ButtonBottomMenu>& t);

    const std::string& KeyPanel() const { return keyPanel; }
    bool IsWork() const { return isWork; }

    /// Takes the bar's width rule: `normalWidth` = `width`, `maxWidth` = `width` × `offsetWidthValue`,
    /// and its rect width becomes the normal width (height kept).
    void Init(float width, float offsetWidthValue);
    void SetState(bool isSelectedState) override { SetState(isSelectedState, false); }
    /// Animates to the selected or normal look when the selection changes (at once when
    /// `isSkipAnimation`); the button is interactable exactly when not selected.
    void SetState(bool isSelectedState, bool isSkipAnimation);

    float NormalWidth() const { return normalWidth; }
    float MaxWidth() const { return maxWidth; }

protected:
    /// Raises OnClick only when the tab works.
    void ClickButton() override;

private:
    // designer-set
    std::string keyPanel;
    bool isWork = true;
    Platform::Ref<Platform::Text> nameText;
    Platform::Ref<Platform::GameObject> selectBg;
    Platform::Ref<Platform::Image> iconImg;
    float durationSwitchStateAnimation = 0.2f;  // seconds, 0..1
    float selectedSizeIconAnimation = 1.4f;     // 1..3
    float offsetYIcon = 40;                     // canvas units, 0..200

    float normalWidth = 0;
    float maxWidth = 0;
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Sequence animation;
    bool hasState = false;  // SetState ran once: later calls animate only on a change
};

}  // namespace UI::Screens::MainScreen
