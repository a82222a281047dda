/*
 * Turns the designer's fields into a grid through AttachGraph when the component is enabled, and
 * gives that grid up again on disable.
 */
#include "platform/navigation/GridGraphComponent.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(GridGraphComponent)

GridGraphSettings GridGraphComponent::Settings() const {
    GridGraphSettings s;
    s.width = width;
    s.depth = depth;
    s.nodeSize = nodeSize;
    s.center = center;
    s.obstacleMargin = obstacleMargin;
    s.collisionHeight = collisionHeight;
    return s;
}

void GridGraphComponent::OnEnable() {
    engine().GetSystem<NavigationSystem>().AttachGraph(*this);
}

void GridGraphComponent::OnDisable() {
    // With the system already gone there is no grid left to detach.
    if (auto* nav = engine().FindSystem<NavigationSystem>())
        nav->DetachGraph(*this);
}

}  // namespace Platform
