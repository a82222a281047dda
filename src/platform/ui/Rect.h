#pragma once
// An axis-aligned rectangle in a widget's local space (canvas units, y up).
#include <glm/glm.hpp>

namespace Platform {

struct Rect {
    glm::vec2 min{0.0f};   ///< bottom-left corner
    glm::vec2 size{0.0f};  ///< width and height; never negative for rects the UI computes

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    /// Half-open like screen pixels: the left and bottom edges are inside, the right and top ones not,
    /// so two widgets that share an edge never both contain a point on it.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

}  // namespace Platform
