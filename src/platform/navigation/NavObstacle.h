#pragma once
// Marks its object as a wall or obstacle for the navigation grid: a box (size and centre in the
// object's local space, turned and scaled with the object) that the grid bake blocks. The grid reads
// obstacles when it is baked; enabling or disabling one asks for a fresh bake, but moving one does
// not (obstacles are level geometry).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/navigation/GridGraph.h"

namespace Platform {

class NavObstacle : public Component {
    GA_COMPONENT(NavObstacle, Component)
public:
    static void Describe(TypeBuilder<NavObstacle>& t) {
        t.Field("size", &NavObstacle::size);
        t.Field("center", &NavObstacle::center);
    }

    glm::vec3 size{1.0f};    ///< box size in local units
    glm::vec3 center{0.0f};  ///< box middle in local space

    /// The world-space box around the turned and scaled local box.
    NavBox WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
