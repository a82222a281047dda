#pragma once
// The base of the game's panels and screens: a designer-set key that names it, and the steps every
// panel has (open, close, refresh what it shows, take a size).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
}

namespace UI {

class Panel_Base : public Platform::Component {
    GA_COMPONENT(Panel_Base, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Panel_Base>& t);

    const std::string& Key() const { return key; }

    /// Activates the panel's object.
    virtual void Open();
    /// Deactivates it.
    virtual void Close();
    /// Refreshes what the panel shows; nothing by default.
    virtual void UpdatePanel() {}
    /// Sets the panel's rectangle size (canvas units).
    virtual void SetSize(glm::vec2 size);

    /// The panel's rect transform (added when the object has none).
    Platform::RectTransform& GetRectTransform() const;

private:
    std::string key;
};

}  // namespace UI
