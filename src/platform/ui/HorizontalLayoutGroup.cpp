/*
 * Lays the active children out in one row. Arrange first collects their rect transforms and sizes,
 * then walks them left to right and places each through RectTransform::SetRectInParent. No result
 * is kept between calls, so each pass reads the children, their sizes and the settings afresh.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GA_REGISTER_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Field("padding", &HorizontalLayoutGroup::padding);
    t.Field("spacing", &HorizontalLayoutGroup::spacing);
    t.Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    t.Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Awake() {
    RectTransform::Require(gameObject());
}

void HorizontalLayoutGroup::Arrange() {
    if (RectTransform* own = LookupComponent<RectTransform>(gameObject()))
        Arrange(own->GetRect());
}

void HorizontalLayoutGroup::Arrange(const Rect& area) {
    std::vector<RectTransform*> items;
    // A child without a rect transform is passed over like an inactive one: it takes no slot and
    // adds no gap.
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsBeingDestroyed())
            continue;
        if (auto* rt = LookupComponent<RectTransform>(*child))
            items.push_back(rt);
    }
    if (items.empty())
        return;

    const float left = area.min.x + padding.x;
    const float innerWidth = std::max(0.0f, area.size.x - padding.x - padding.y);
    // Padding is ordered left, right, top, bottom, and y points up, so the top padding comes off
    // the upper edge.
    const float top = area.Max().y - padding.z;
    const float innerHeight = std::max(0.0f, area.size.y - padding.z - padding.w);
    const float n = static_cast<float>(items.size());
    const float gaps = spacing * (n - 1);

    std::vector<glm::vec2> sizes;
    sizes.reserve(items.size());
    float used = 0;
    for (RectTransform* rt : items) {
        glm::vec2 size = rt->RectIn(area).size;
        // Equal shares of what the gaps leave: 320 units, spacing 10 and three children give (320
        // - 20) / 3 = 100 each.
        if (childControlWidth)
            size.x = std::max(0.0f, (innerWidth - gaps) / n);
        if (childControlHeight)
            size.y = childForceExpandHeight ? innerHeight : size.y;
        sizes.push_back(size);
        used += size.x;
    }
    // Children 50 and 70 wide in 200 units with spacing 10 leave 70 spare, 35 per slot when
    // expanding. A row that is too wide has no spare, so it starts at the left padding and runs
    // out on the right.
    const float spare = std::max(0.0f, innerWidth - gaps - used);
    const float slotExtra = childForceExpandWidth ? spare / n : 0.0f;
    const float alignX = HorizontalFraction(childAlignment);
    const float alignY = VerticalFraction(childAlignment);
    // Without expansion the whole row moves by the alignment; with it the row fills the width and each
    // child sits in its own slot by the alignment.
    float x = left + (childForceExpandWidth ? 0.0f : spare * alignX);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const glm::vec2 size = sizes[i];
        const float slot = size.x + slotExtra;
        const float childLeft = x + (slot - size.x) * alignX;
        // Upper alignment hangs the child from the top, lower stands it on the bottom; a child taller
        // than the row overflows away from its aligned edge.
        const float bottom = top - innerHeight + (innerHeight - size.y) * alignY;
        const Rect placed{{childLeft, bottom}, size};
        const Rect current = items[i]->RectIn(area);
        // RectIn has its origin at the child's pivot, so adding the local position gives the
        // rectangle in this widget's space. The position is read from the Transform, so a child
        // moved by other code is noticed and put back.
        const Rect now{glm::vec2(items[i]->transform().LocalPosition()) + current.min, current.size};
        if (placed.min != now.min || placed.size != now.size)
            items[i]->SetRectInParent(placed, area);
        x += slot + spacing;
    }
}

}  // namespace Platform
