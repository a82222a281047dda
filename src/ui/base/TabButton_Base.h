#pragma once
// A button that is one of a row of tabs: it knows whether it is the selected one and shows it.
#include "ui/base/Button_Base.h"

namespace UI {

template <typename T = void>
class TabButton_Base;

template <>
class TabButton_Base<void> : public Button_Base<void> {
    GA_COMPONENT(TabButton_Base<void>, Button_Base<void>)
public:
    bool IsSelected() const { return isSelected; }
    /// Shows the selected or the normal state.
    virtual void SetState(bool isSelectedState) = 0;

protected:
    bool isSelected = false;
};

template <typename T>
class TabButton_Base : public Button_Base<T> {
    GA_COMPONENT(TabButton_Base<T>, Button_Base<T>)
public:
    bool IsSelected() const { return isSelected; }
    virtual void SetState(bool isSelectedState) = 0;

protected:
    bool isSelected = false;
};

}  // namespace UI

/// The generic tab base's run-time type, declared and defined as the button base's is.
#define GA_DECLARE_TAB_BUTTON_BASE(Payload) \
    template <>                             \
    const ::Platform::TypeInfo& ::UI::TabButton_Base<Payload>::StaticType();
#define GA_REGISTER_TAB_BUTTON_BASE(Payload, NameText) \
    template <>                                        \
    GA_REGISTER_TYPE_NAMED(::UI::TabButton_Base<Payload>, NameText, ::Platform::TypeKind::Component, false)
