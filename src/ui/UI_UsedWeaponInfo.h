#pragma once
// The weapon card of the HUD: the picture of the firearm in hand and its magazine slider. The card
// slides out and back in around a weapon change, and a timed firearm whose magazine runs dry sends
// the hero back to his default firearm.
//
// Lifecycle:
//   Awake      slides the card in from hideMovePoint, subscribes to the hero and the session
//              controller, asks the hero for the firearm in hand, fills the slider
//   OnDestroy  removes every subscription
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Sequence.h"
#include "platform/ui/Tween.h"

namespace Platform {
class Image;
class RectTransform;
class Slider;
}  // namespace Platform
namespace Weapons {
class Firearm;
}
class GamePlayManager;
class Player;

namespace UI {

class UI_UsedWeaponInfo : public Platform::Component {
    GA_COMPONENT(UI_UsedWeaponInfo, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<UI_UsedWeaponInfo>& t);

    /// Resumes the magazine slider's tween, if one exists.
    void Play();

    /// The firearm whose shots the card follows; null before the hero announced one.
    Weapons::Firearm* NowFirearm() const;
    /// The part of the card that slides (parentSliderTransform, else this object's rectangle).
    Platform::RectTransform* Card() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ChangedWeapon(Weapons::Firearm& firearm);
    void StartChangeWeapon(Weapons::Firearm& firearm);
    void Shot();
    /// Tweens the magazine slider to `value` (instantly when `skipAnimation`); a slider that ends at
    /// or below 0 sends the hero back to his default firearm.
    void SetSliderValue(float value, bool skipAnimation);
    void ShowSprite(const Weapons::Firearm* firearm);
    void SubscribeShot(Weapons::Firearm* firearm);
    void UnsubscribeShot();

    Platform::Ref<Platform::Image> weaponImg;
    Platform::Ref<Platform::Slider> bulletsSlider;
    Platform::Ref<Player> player;
    Platform::Ref<Platform::RectTransform> parentSliderTransform;
    Platform::Ref<Platform::RectTransform> hideMovePoint;
    Platform::Ref<Platform::RectTransform> showMovePoint;
    /// Seconds of each half of the slide, 0..3.
    float animDuration = 0.4f;
    /// Seconds the magazine slider takes to follow a shot, 0..3.
    float setSliderAnimationDuration = 0.1f;

    Platform::Ref<Weapons::Firearm> nowFirearm;
    Platform::Tween setSliderTween;
    Platform::Sequence changeSequence;
    Platform::Tween showTween;

    Platform::Ref<Player> subscribedPlayer;
    Platform::Ref<GamePlayManager> subscribedGame;
    Platform::SubscriptionId changedWeaponId = 0;
    Platform::SubscriptionId startChangeWeaponId = 0;
    Platform::SubscriptionId winId = 0;
    Platform::SubscriptionId startPlayId = 0;
    Platform::SubscriptionId loseId = 0;
    Platform::SubscriptionId shotId = 0;
};

}  // namespace UI
