#pragma once
// The older five-tab bottom bar (the shipped menu uses BottomMenu): each tab's operation makes its
// tab the active one; every frame the active tab is wide (400 × 222) and the others narrow
// (200 × 222), and while the shop tab is active the highlight follows it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class Image;
class RectTransform;
}  // namespace Platform

class BottomPanel : public Platform::Component {
    GA_COMPONENT(BottomPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<BottomPanel>& t);

    void ShopButton();
    void ShapeButton();
    void RaidButton();
    void WeaponButton();
    void CharacterButton();

    // designer-set (all public, as the layout sets them)
    bool isShopActiv = false;
    bool isShapeActiv = false;
    bool isRaidActiv = false;
    bool isWeaponActiv = false;
    bool isCaracterActiv = false;
    Platform::Ref<Platform::RectTransform> shop;
    Platform::Ref<Platform::RectTransform> shape;
    Platform::Ref<Platform::RectTransform> raid;
    Platform::Ref<Platform::RectTransform> weapon;
    Platform::Ref<Platform::RectTransform> character;
    Platform::Ref<Platform::Image> image;

protected:
    void Update() override;

private:
    void Activate(bool BottomPanel::*flag);
};
