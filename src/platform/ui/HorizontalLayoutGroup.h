#pragma once
// Arranges the active children of its widget in a row, left to right, inside its rectangle less the
// padding. Each child keeps its own width unless childControlWidth is set (then the children share
// the width equally); with childForceExpandWidth each child gets an equal share of the spare width
// as its slot and sits in it by childAlignment. Heights follow the same rules on the other axis.
// Disabling the group leaves the children where it put them, free to be moved (a chosen card that
// flies off).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace Platform {

class HorizontalLayoutGroup : public Component {
    GA_COMPONENT(HorizontalLayoutGroup, Component)
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);

    /// Left, right, top, bottom, in canvas units.
    glm::vec4 Padding() const { return padding; }
    void SetPadding(glm::vec4 value) { padding = value; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }
    void SetChildControl(bool width, bool height) {
        childControlWidth = width;
        childControlHeight = height;
    }
    void SetChildForceExpand(bool width, bool height) {
        childForceExpandWidth = width;
        childForceExpandHeight = height;
    }

    /// Places the children now (the layout pass calls it every frame while the group is enabled).
    void Arrange();
    /// The same, given this widget's own rectangle.
    void Arrange(const Rect& area);

protected:
    void Awake() override;

private:
    glm::vec4 padding{0.0f};
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
};

}  // namespace Platform
