/*
 * Fills a reward card's label and icon from strings, skipping whichever of the two is not set.
 */
#include "ui/MidLevelRewardCardUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void MidLevelRewardCardUI::Describe(Platform::TypeBuilder<MidLevelRewardCardUI>& t) {
    t.Field("iconImg", &MidLevelRewardCardUI::iconImg);
    t.Field("text", &MidLevelRewardCardUI::text);
}

void MidLevelRewardCardUI::SetText(const std::string& value) {
    if (Platform::Text* label = text.Get())
        label->SetText(value);
}

void MidLevelRewardCardUI::SetSpriteIcon(const std::string& icon) {
    if (Platform::Image* image = iconImg.Get())
        image->SetSprite(icon);
}

// Returns a copy, which later changes to the label don't touch. An unset label gives an empty
// string, the same as a label without text.
std::string MidLevelRewardCardUI::Text() const {
    const Platform::Text* label = text.Get();
    return label != nullptr ? std::string(label->GetText()) : std::string();
}

GA_REGISTER_COMPONENT(MidLevelRewardCardUI)
