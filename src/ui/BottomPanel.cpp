/*
 * Five flags, one per tab, drive the look of the bar. The tab operations only write the flags,
 * through Activate; Update reads them every frame and does all the resizing, so a press shows at
 * the next Update. The flags are also described as fields and can be set without the operations,
 * so Update copes with none or several being set.
 */
#include "ui/BottomPanel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// One wide and four narrow tabs add up to 400 + 4 × 200 = 1200, whichever tab is active.
constexpr glm::vec2 WideTab{400.0f, 222.0f};
constexpr glm::vec2 NarrowTab{200.0f, 222.0f};
constexpr float HighlightY = 328.0f;

}  // namespace

void BottomPanel::Describe(Platform::TypeBuilder<BottomPanel>& t) {
    t.Field("isShopActiv", &BottomPanel::isShopActiv);
    t.Field("isShapeActiv", &BottomPanel::isShapeActiv);
    t.Field("isRaidActiv", &BottomPanel::isRaidActiv);
    t.Field("isWeaponActiv", &BottomPanel::isWeaponActiv);
    t.Field("isCaracterActiv", &BottomPanel::isCaracterActiv);
    t.Field("shop", &BottomPanel::shop);
    t.Field("shape", &BottomPanel::shape);
    t.Field("raid", &BottomPanel::raid);
    t.Field("weapon", &BottomPanel::weapon);
    t.Field("character", &BottomPanel::character);
    t.Field("image", &BottomPanel::image);
    t.Operation("ShopButton", &BottomPanel::ShopButton);
    t.Operation("ShapeButton", &BottomPanel::ShapeButton);
    t.Operation("RaidButton", &BottomPanel::RaidButton);
    t.Operation("WeaponButton", &BottomPanel::WeaponButton);
    t.Operation("CharacterButton", &BottomPanel::CharacterButton);
}

// Sets the flag passed in and clears the other four by comparing member pointers. A flag left out
// of this list would stay set after another tab is pressed.
void BottomPanel::Activate(bool BottomPanel::*flag) {
    for (bool BottomPanel::*f :
         {&BottomPanel::isShopActiv, &BottomPanel::isShapeActiv, &BottomPanel::isRaidActiv,
          &BottomPanel::isWeaponActiv, &BottomPanel::isCaracterActiv})
        this->*f = f == flag;
}

void BottomPanel::ShopButton() {
    Activate(&BottomPanel::isShopActiv);
}
void BottomPanel::ShapeButton() {
    Activate(&BottomPanel::isShapeActiv);
}
void BottomPanel::RaidButton() {
    Activate(&BottomPanel::isRaidActiv);
}
void BottomPanel::WeaponButton() {
    Activate(&BottomPanel::isWeaponActiv);
}
void BottomPanel::CharacterButton() {
    Activate(&BottomPanel::isCaracterActiv);
}

void BottomPanel::Update() {
    // The order here is the priority: with shop and raid both set, shop becomes wide and raid
    // narrow.
    const std::array<std::pair<bool, Platform::RectTransform*>, 5> tabs{{{isShopActiv, shop.Get()},
                                                                         {isShapeActiv, shape.Get()},
                                                                         {isRaidActiv, raid.Get()},
                                                                         {isWeaponActiv, weapon.Get()},
                                                                         {isCaracterActiv, character.Get()}}};
    // The first flag that is set wins; with none set the tabs keep their sizes.
    const auto active = std::find_if(tabs.begin(), tabs.end(), [](const auto& tab) { return tab.first; });
    if (active == tabs.end())
        return;
    // The comparison is by address, so the loop must take each tab by reference; copies would
    // never match and every tab would turn narrow.
    for (const auto& tab : tabs)
        if (tab.second != nullptr)
            tab.second->SetSizeDelta(&tab == &*active ? WideTab : NarrowTab);
    // Shop comes first in the array, so here it is also the wide tab. For other tabs the highlight
    // stays where it was.
    if (isShopActiv) {
        Platform::Image* highlight = image.Get();
        const Platform::RectTransform* shopRect = shop.Get();
        if (highlight != nullptr && shopRect != nullptr)
            highlight->rectTransform().SetAnchoredPosition({shopRect->transform().Position().x, HighlightY});
    }
}

GA_REGISTER_COMPONENT(BottomPanel)
