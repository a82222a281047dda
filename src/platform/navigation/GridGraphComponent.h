#pragma once
// The navigation grid of a scene, set by the designer: while this component is enabled its grid is
// the one agents and game code use (Engine::GetSystem<NavigationSystem>().Graph()). It is baked
// from the scene's obstacles when enabled and again whenever obstacles come or go.
#include "platform/core/Component.h"
#include "platform/navigation/GridGraph.h"

namespace Platform {

class GridGraphComponent : public Component {
    GA_COMPONENT(GridGraphComponent, Component)
public:
    static void Describe(TypeBuilder<GridGraphComponent>& t) {
        t.Field("width", &GridGraphComponent::width);
        t.Field("depth", &GridGraphComponent::depth);
        t.Field("nodeSize", &GridGraphComponent::nodeSize);
        t.Field("center", &GridGraphComponent::center);
        t.Field("obstacleMargin", &GridGraphComponent::obstacleMargin);
        t.Field("collisionHeight", &GridGraphComponent::collisionHeight);
    }

    int width = 100;            ///< cells along x
    int depth = 100;            ///< cells along z
    float nodeSize = 1;         ///< metres per cell
    glm::vec3 center{0};        ///< world middle of the grid (the object's transform is not used)
    float obstacleMargin = 0;   ///< metres kept free around obstacles
    float collisionHeight = 2;  ///< obstacles below the grid or above this height do not block

    /// The designer values as grid settings.
    GridGraphSettings Settings() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
