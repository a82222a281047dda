/*
 * Shows the hero's weapon and its remaining bullets on a sliding card. The hero's events drive it:
 * a starting change slides the card out, swaps the picture and slides it back, while a finished
 * change moves the shot subscription to the new firearm. Each shot then tweens the bullet slider,
 * and a slider that ends at zero makes the hero reset his weapon. Awake makes the subscriptions
 * and OnDestroy undoes them and kills the tweens.
 */
#include "ui/UI_UsedWeaponInfo.h"

#include <algorithm>

#include "flow/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Tweens.h"
#include "player/Player.h"
#include "ui/MoveToTweenAnimation.h"
#include "weapons/Firearm.h"

namespace UI {

namespace {
// Upper limit for both designer-set durations; Awake turns 5 into 3 and a negative value into 0.
constexpr float MaxDuration = 3.0f;
}

void UI_UsedWeaponInfo::Describe(Platform::TypeBuilder<UI_UsedWeaponInfo>& t) {
    t.Field("weaponImg", &UI_UsedWeaponInfo::weaponImg);
    t.Field("bulletsSlider", &UI_UsedWeaponInfo::bulletsSlider);
    t.Field("player", &UI_UsedWeaponInfo::player);
    t.Field("parentSliderTransform", &UI_UsedWeaponInfo::parentSliderTransform);
    t.Field("hideMovePoint", &UI_UsedWeaponInfo::hideMovePoint);
    t.Field("showMovePoint", &UI_UsedWeaponInfo::showMovePoint);
    t.Field("animDuration", &UI_UsedWeaponInfo::animDuration);
    t.Field("setSliderAnimationDuration", &UI_UsedWeaponInfo::setSliderAnimationDuration);
    t.Operation("Play", &UI_UsedWeaponInfo::Play);
}

Weapons::Firearm* UI_UsedWeaponInfo::NowFirearm() const {
    return nowFirearm.Get();
}

// Falls back to this object's own rectangle when the layout names no separate one to move.
Platform::RectTransform* UI_UsedWeaponInfo::Card() const {
    if (Platform::RectTransform* card = parentSliderTransform.Get())
        return card;
    return gameObject().GetComponent<Platform::RectTransform>();
}

void UI_UsedWeaponInfo::Awake() {
    animDuration = std::clamp(animDuration, 0.0f, MaxDuration);
    setSliderAnimationDuration = std::clamp(setSliderAnimationDuration, 0.0f, MaxDuration);

    Platform::RectTransform* card = Card();
    Platform::RectTransform* hide = hideMovePoint.Get();
    Platform::RectTransform* show = showMovePoint.Get();
    // The slide needs the card and both points; if one is missing, the card stays where the layout
    // put it.
    if (card != nullptr && hide != nullptr && show != nullptr)
        showTween = MoveToTweenAnimation::Slide(card->gameObject(), hide->gameObject(), show->gameObject(),
                                                animDuration);

    if (!player)
        player = Player::Instance();
    if (Player* hero = player.Get()) {
        // Remembers the very object subscribed to, so OnDestroy unsubscribes there even if the
        // player field has changed since.
        subscribedPlayer = hero;
        changedWeaponId = hero->OnChangedWeapon.Subscribe([this](Weapons::Firearm& f) { ChangedWeapon(f); });
        startChangeWeaponId =
            hero->OnStartChangeWeapon.Subscribe([this](Weapons::Firearm& f) { StartChangeWeapon(f); });
    }
    if (GamePlayManager* game = GamePlayManager::Instance()) {
        subscribedGame = game;
        winId = game->OnWin.Subscribe([] {});
        startPlayId = game->OnStartPlay.Subscribe([this] { Play(); });
        loseId = game->OnLose.Subscribe([] {});
    }
    // The hero may already hold a weapon, so he is asked to announce it again. This has to follow
    // the subscription above, or ChangedWeapon would miss it.
    if (Player* hero = player.Get())
        hero->InvokeOnChangedWeapon();
    if (Platform::Slider* slider = bulletsSlider.Get())
        slider->SetValue(1);
}

void UI_UsedWeaponInfo::OnDestroy() {
    UnsubscribeShot();
    if (Player* hero = subscribedPlayer.Get()) {
        hero->OnChangedWeapon.Unsubscribe(changedWeaponId);
        hero->OnStartChangeWeapon.Unsubscribe(startChangeWeaponId);
    }
    if (GamePlayManager* game = subscribedGame.Get()) {
        game->OnWin.Unsubscribe(winId);
        game->OnStartPlay.Unsubscribe(startPlayId);
        game->OnLose.Unsubscribe(loseId);
    }
    // The tween callbacks capture this component, so none may be left running once it is gone.
    setSliderTween.Kill();
    changeSequence.Kill();
    showTween.Kill();
}

void UI_UsedWeaponInfo::Play() {
    setSliderTween.Play();
}

void UI_UsedWeaponInfo::ChangedWeapon(Weapons::Firearm& firearm) {
    // From here on only the new firearm's shots move the slider.
    SubscribeShot(&firearm);
    ShowSprite(&firearm);
}

void UI_UsedWeaponInfo::StartChangeWeapon(Weapons::Firearm& firearm) {
    // Kept as a Ref because swap may run only after the slide-out; if the firearm is gone by then,
    // ShowSprite receives null.
    Platform::Ref<Weapons::Firearm> next = &firearm;
    auto swap = [this, next] {
        // Killed before the slider is refilled, or a shot's tween still running would pull it away
        // from 1 again.
        setSliderTween.Kill();
        if (Platform::Slider* slider = bulletsSlider.Get())
            slider->SetValue(1);
        ShowSprite(next.Get());
    };
    Platform::RectTransform* card = Card();
    Platform::RectTransform* hide = hideMovePoint.Get();
    Platform::RectTransform* show = showMovePoint.Get();
    if (card == nullptr || hide == nullptr || show == nullptr) {
        swap();  // nothing to slide: the card only changes
        return;
    }
    // Both of these move the card, so an earlier change or slide-in has to end before a new
    // movement starts.
    changeSequence.Kill();
    showTween.Kill();
    Platform::GameObject& moved = card->gameObject();
    // Out from where the card is now (it may be half-way in), then back in from the hide point.
    Platform::Tween out =
        Platform::Tweens::DOMove(moved.transform(), hide->transform().Position(), animDuration)
            .SetEase(Platform::Ease::Linear);
    // The callback runs after the slide-out, when these objects may no longer exist, so it holds
    // Refs and checks each one.
    Platform::Ref<Platform::GameObject> hideRef = &hide->gameObject();
    Platform::Ref<Platform::GameObject> showRef = &show->gameObject();
    Platform::Ref<Platform::GameObject> movedRef = &moved;
    changeSequence = Platform::Tweens::NewSequence();
    // The swap waits for the card to reach the hide point: with animDuration at 0.5 the picture
    // changes after half a second, and the slide back starts then.
    changeSequence.Append(out).AppendCallback([this, swap, hideRef, showRef, movedRef] {
        swap();
        Platform::GameObject* m = movedRef.Get();
        Platform::GameObject* h = hideRef.Get();
        Platform::GameObject* s = showRef.Get();
        if (m != nullptr && h != nullptr && s != nullptr)
            showTween = MoveToTweenAnimation::Slide(*m, *h, *s, animDuration);
    });
}

void UI_UsedWeaponInfo::Shot() {
    if (const Weapons::Firearm* firearm = nowFirearm.Get())
        SetSliderValue(firearm->GetNormolizeNowCountBulletsInMagazine(), false);
}

void UI_UsedWeaponInfo::SetSliderValue(float value, bool skipAnimation) {
    Platform::Slider* slider = bulletsSlider.Get();
    if (slider == nullptr)
        return;
    // In rapid fire each shot replaces the unfinished tween of the one before, so a single tween
    // moves the slider.
    setSliderTween.Kill();
    setSliderTween =
        Platform::Tweens::DOValue(*slider, value, skipAnimation ? 0.0f : setSliderAnimationDuration)
            .SetEase(Platform::Ease::Linear)
            .OnComplete([this] {
                const Platform::Slider* s = bulletsSlider.Get();
                // The test uses the value the slider has reached: at 0.2 nothing more happens, at
                // 0 the weapon is reset. The reset therefore comes after the slider animation and
                // not at the moment of the last shot.
                if (s == nullptr || s->Value() > 0)
                    return;
                // A timed firearm ran dry: the hero goes back to his own.
                if (Player* hero = player.Get())
                    hero->ResetWeapon();
            });
}

// Copes with a null firearm and with one that has no asset; both give the image an empty sprite
// name.
void UI_UsedWeaponInfo::ShowSprite(const Weapons::Firearm* firearm) {
    if (Platform::Image* image = weaponImg.Get())
        image->SetSprite(firearm != nullptr && firearm->FirearmAsset() != nullptr ? firearm->Sprite() : "");
}

void UI_UsedWeaponInfo::SubscribeShot(Weapons::Firearm* firearm) {
    // The old subscription goes first. Otherwise the same firearm passed twice would be subscribed
    // twice and each shot handled twice.
    UnsubscribeShot();
    nowFirearm = firearm;
    if (firearm != nullptr)
        shotId = firearm->OnShot.Subscribe([this] { Shot(); });
}

void UI_UsedWeaponInfo::UnsubscribeShot() {
    if (Weapons::Firearm* old = nowFirearm.Get())
        old->OnShot.Unsubscribe(shotId);
    // The id has meaning only together with its firearm, so both are cleared; a second call then
    // finds nothing to unsubscribe.
    nowFirearm.Reset();
    shotId = 0;
}

GA_REGISTER_COMPONENT(UI_UsedWeaponInfo)

}  // namespace UI
