#pragma once
// The HUD's grenade button: shows how many grenades of the current kind are left ("x3") and a
// cool-down fill; a click while ready takes one grenade and hands its record to the hero, who throws
// it. The button is ready only after a first cool-down when it starts, and again after each throw.
//
// Lifecycle:
//   Awake      binds the click of the UI button beside it (Button_Base)
//   Start      takes the hero's current grenade record, follows its changes, shows its state
//   OnDestroy  stops following the record
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Tween.h"
#include "ui/base/Button_Base.h"
#include "weapons/GrenadeData.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

GA_DECLARE_BUTTON_BASE(Weapons::GrenadeData)

namespace UI {

class GrenadeButton : public Button_Base<Weapons::GrenadeData> {
    GA_COMPONENT(GrenadeButton, Button_Base<Weapons::GrenadeData>)
public:
    static void Describe(Platform::TypeBuilder<GrenadeButton>& t);

    /// Shows the record's count; with none left the button is not ready, else a cool-down starts when
    /// one is owed (at start and after a throw). A record whose kind has no grenade template keeps the
    /// button not ready.
    void UpdateState();

    /// True when a click now would throw.
    bool IsReadyToClick() const { return isReadyToClick; }
    /// True while a cool-down is owed or runs (from start, and from each throw, until it completes).
    bool IsPlayReload() const { return isPlayReload; }

protected:
    void Start() override;
    void OnDestroy() override;
    /// Takes one grenade, raises OnClick with the record and reports it; nothing while not ready.
    void ClickButton() override;

private:
    void StartReload();
    void SetReady(bool ready);
    bool HasTemplate();

    Platform::Ref<Platform::Image> backgroundGranadeIcon;
    Platform::Ref<Platform::Image> fillGrenadeIcon;
    Platform::Ref<Platform::Image> fillMask;
    Platform::Ref<Platform::Text> countText;
    /// Seconds of the cool-down, 0..60.
    float reloadButtonTime = 3;

    bool isReadyToClick = false;
    bool isPlayReload = false;
    Platform::Tween reloadButtonTween;
    float reloadProgress = 0;  // the cool-down's fill when the layout has no fill mask
    Weapons::GrenadeData* nowUsedGrenadeData = nullptr;  // run-long, owned by the player data
    Platform::SubscriptionId updateSubscription = 0;
    std::string warnedKey;  // the kind last reported as having no template
};

}  // namespace UI
