#pragma once
// One card of the mid-level reward panel: a picture and a line of text (the health or coins gained,
// or the firearm taken). The panel shows and hides the card's object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

class MidLevelRewardCardUI : public Platform::Component {
    GA_COMPONENT(MidLevelRewardCardUI, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<MidLevelRewardCardUI>& t);

    void SetText(const std::string& value);
    /// The picture by sprite name.
    void SetSpriteIcon(const std::string& icon);
    /// The text shown; empty without a text field.
    std::string Text() const;
    /// Carried; nothing reads it.
    bool IsReadyToShow = false;

    // ---- designer-set fields ----
    Platform::Ref<Platform::Image> iconImg;
    Platform::Ref<Platform::Text> text;
};
