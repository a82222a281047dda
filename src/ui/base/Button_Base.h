#pragma once
// The bases every button of the game derives from. A button component sits beside a UI button on
// the same object (one is added when the object has none) and turns its clicks into its own OnClick:
//
//   Button_Base<>    OnClick without a payload;
//   Button_Base<T>   OnClick carrying a T that the subclass chooses in ClickButton().
//
// The overridable steps, in the order the subclasses rely on: subscribing to OnClick, unsubscribing
// from it, the set-up when the component wakes (binds ClickButton to the UI button), ClickButton.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace UI {

/// The UI button on `owner`'s object, added when there is none.
Platform::Button& RequireButton(Platform::Component& owner);

template <typename T = void>
class Button_Base;

template <>
class Button_Base<void> : public Platform::Component {
    GA_COMPONENT(Button_Base<void>, Platform::Component)
public:
    /// The UI button beside this component; null before the component has woken.
    Platform::Button* Button() const { return button.Get(); }

    /// Raised on each click of the UI button.
    Platform::Event<Button_Base<void>> OnClick{this};

    virtual Platform::SubscriptionId SubscribeOnClick(std::function<void(Button_Base<void>&)> handler) {
        return OnClick.Subscribe(std::move(handler));
    }
    virtual void UnsubscribeOnClick(Platform::SubscriptionId id) { OnClick.Unsubscribe(id); }

protected:
    /// Binds ClickButton to the UI button's click.
    void Awake() override;
    void OnDestroy() override;
    /// Raises OnClick.
    virtual void ClickButton() { OnClick.Raise(); }

private:
    Platform::Ref<Platform::Button> button;
    Platform::SubscriptionId clickSubscription = 0;
};

template <typename T>
class Button_Base : public Platform::Component {
    GA_COMPONENT(Button_Base<T>, Platform::Component)
public:
    Platform::Button* Button() const { return button.Get(); }

    /// Raised with the payload ClickButton chooses.
    Platform::Event<Button_Base<T>, T&> OnClick{this};

    virtual Platform::SubscriptionId SubscribeOnClick(std::function<void(Button_Base<T>&, T&)> handler) {
        return OnClick.Subscribe(std::move(handler));
    }
    virtual void UnsubscribeOnClick(Platform::SubscriptionId id) { OnClick.Unsubscribe(id); }

protected:
    void Awake() override {
        Platform::Button& b = RequireButton(*this);
        button = &b;
        clickSubscription = b.OnClick.Subscribe([this] { ClickButton(); });
    }
    void OnDestroy() override {
        if (Platform::Button* b = button.Get())
            b->OnClick.Unsubscribe(clickSubscription);
    }
    /// Each subclass decides the payload and raises OnClick with it.
    virtual void ClickButton() = 0;

private:
    Platform::Ref<Platform::Button> button;
    Platform::SubscriptionId clickSubscription = 0;
};

}  // namespace UI

/// The generic base of payload `Payload` has its run-time type defined once, in the subclass's .cpp
/// (GA_REGISTER_BUTTON_BASE(Weapons::GrenadeData, "Button_Base<GrenadeData>")), and declared in the
/// subclass's header before the class (GA_DECLARE_BUTTON_BASE(Weapons::GrenadeData)).
#define GA_DECLARE_BUTTON_BASE(Payload) \
    template <>                         \
    const ::Platform::TypeInfo& ::UI::Button_Base<Payload>::StaticType();
#define GA_REGISTER_BUTTON_BASE(Payload, NameText) \
    template <>                                    \
    GA_REGISTER_TYPE_NAMED(::UI::Button_Base<Payload>, NameText, ::Platform::TypeKind::Component, false)
