/*
 * Turns a selection state into a tab's look: width, highlight, icon height and scale, and name
 * scale. Init stores the two widths, and SetState picks one set of target values and either writes
 * them at once or runs them as one sequence. That sequence is kept in a member so that a newer
 * state can stop it. Taps pass through ClickButton, which drops them for a tab that does not work.
 */
#include "ui/screens/main_screen/ButtonBottomMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"

namespace UI::Screens::MainScreen {

void ButtonBottomMenu::Describe(Platform::TypeBuilder<ButtonBottomMenu>& t) {
    t.Field("keyPanel", &ButtonBottomMenu::keyPanel);
    t.Field("isWork", &ButtonBottomMenu::isWork);
    t.Field("nameText", &ButtonBottomMenu::nameText);
    t.Field("selectBg", &ButtonBottomMenu::selectBg);
    t.Field("iconImg", &ButtonBottomMenu::iconImg);
    t.Field("durationSwitchStateAnimation", &ButtonBottomMenu::durationSwitchStateAnimation);
    t.Field("selectedSizeIconAnimation", &ButtonBottomMenu::selectedSizeIconAnimation);
    t.Field("offsetYIcon", &ButtonBottomMenu::offsetYIcon);
}

void ButtonBottomMenu::Init(float width, float offsetWidthValue) {
    normalWidth = width;
    maxWidth = width * offsetWidthValue;
    Platform::RectTransform& rect = Platform::RectTransform::Require(gameObject());
    rectTransform = &rect;
    // Only the width is set here; highlight, icon and name wait for the first SetState.
    rect.SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, normalWidth);
}

void ButtonBottomMenu::ClickButton() {
    if (!isWork)
        return;
    TabButton_Base<>::ClickButton();
}

void ButtonBottomMenu::SetState(bool isSelectedState, bool isSkipAnimation) {
    // The first call counts as a change whatever its value, because the layout may show the tab in
    // either look. A first SetState(false) therefore still turns the highlight off and shrinks the
    // name to 0.
    const bool changed = !hasState || isSelectedState != isSelected;
    hasState = true;
    isSelected = isSelectedState;
    // Done before the early return, so the button's interactable flag is set again even when the
    // selection stays the same.
    if (Platform::Button* button = Button())
        button->SetInteractable(!isSelectedState);
    if (!changed)
        return;

    if (Platform::GameObject* bg = selectBg.Get())
        bg->SetActive(isSelectedState);
    // A running animation has to stop before new values are applied. Otherwise two sequences would
    // write the same width, or the old one would overwrite the values that the skip branch sets at
    // once.
    animation.Kill();
    Platform::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr)
        rect = &Platform::RectTransform::Require(gameObject());
    const glm::vec2 size{isSelectedState ? maxWidth : normalWidth, rect->SizeDelta().y};
    const float iconY = isSelectedState ? offsetYIcon : 0.0f;
    // With the default values, a normal width of 270 and offsetWidthValue 2, selecting gives width
    // 540, icon y 40, icon scale 1.4 and name scale 1; deselecting gives 270, 0, 1 and 0.
    const float iconScale = isSelectedState ? selectedSizeIconAnimation : 1.0f;
    const float nameScale = isSelectedState ? 1.0f : 0.0f;
    Platform::Image* icon = iconImg.Get();
    Platform::Text* name = nameText.Get();

    // A duration of 0 takes the same path as a skip, so no zero-length tweens are built.
    if (isSkipAnimation || durationSwitchStateAnimation <= 0) {
        rect->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, size.x);
        if (icon != nullptr) {
            Platform::RectTransform& iconRect = icon->rectTransform();
            iconRect.SetAnchoredPosition({iconRect.AnchoredPosition().x, iconY});
            icon->transform().SetLocalScale(glm::vec3(iconScale));
        }
        if (name != nullptr)
            name->transform().SetLocalScale(glm::vec3(nameScale));
        return;
    }
    const float d = durationSwitchStateAnimation;
    // The width goes through the size with the anchors, as Init sets it (the height is kept).
    Platform::Ref<Platform::RectTransform> target = rect;
    animation = Platform::Tweens::NewSequence();
    // Every tween is inserted at time 0, so they run side by side for d seconds. The getter reads
    // the rect's real width rather than normalWidth, which lets a change interrupted halfway go on
    // from the width it had reached.
    animation.Insert(0, Platform::Tweens::To(
                            &gameObject(),
                            [target] {
                                const Platform::RectTransform* r = target.Get();
                                return r != nullptr ? r->Size().x : 0.0f;
                            },
                            [target](float w) {
                                // The rect is looked up again on each write, and a write is
                                // skipped once it is gone.
                                if (Platform::RectTransform* r = target.Get())
                                    r->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal,
                                                                 w);
                            },
                            size.x, d));
    if (icon != nullptr) {
        animation.Insert(0, Platform::Tweens::DOAnchorPosY(icon->rectTransform(), iconY, d));
        animation.Insert(0, Platform::Tweens::DOScale(icon->transform(), iconScale, d));
    }
    if (name != nullptr)
        animation.Insert(0, Platform::Tweens::DOScale(name->transform(), nameScale, d));
    animation.SetUpdate(true);
}

GA_REGISTER_COMPONENT(ButtonBottomMenu)

}  // namespace UI::Screens::MainScreen
