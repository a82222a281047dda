#pragma once
// The path-following agent: walks its object over the scene's navigation grid to `destination`.
//
// Planning. SearchPath() plans at once: when it returns, the new path, HasPath(), ReachedEndOfPath()
// and RemainingDistance() already describe it, and PathPending() is false. While `canSearch` is on,
// the agent also plans by itself in its update when `destination` has changed since the last plan
// (at most once per `repathRate` seconds) or the grid was re-baked; between such a change and that
// plan PathPending() is true. An unreachable or unwalkable destination gives a path to the reachable
// node nearest to it: the agent walks there and reports the end of its path reached (but not its
// destination). With no grid in the scene the agent walks straight at the destination (one log line).
//
// Walking. Every update, when `canMove` is on, the agent moves `maxSpeed` metres per second along
// the path (in the horizontal plane: it keeps its own height) and stops once it is within
// `endReachedDistance` of the path's end. It turns toward where it walks at `rotationSpeed`.
// Long frames walk the same distance as several short ones; it never overshoots the end.
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/PathFinder.h"

namespace Platform {

class NavigationSystem;

class PathAgent : public Component {
    GA_COMPONENT(PathAgent, Component)
public:
    static void Describe(TypeBuilder<PathAgent>& t) {
        t.Field("maxSpeed", &PathAgent::maxSpeed);
        t.Field("endReachedDistance", &PathAgent::endReachedDistance);
        t.Field("canMove", &PathAgent::canMove);
        t.Field("canSearch", &PathAgent::canSearch);
        t.Field("repathRate", &PathAgent::repathRate);
        t.Field("rotationSpeed", &PathAgent::rotationSpeed);
        t.Field("enableRotation", &PathAgent::enableRotation);
        t.Field("radius", &PathAgent::radius);
    }

    float maxSpeed = 3;               ///< metres per second along the path
    float endReachedDistance = 0.2f;  ///< the path's end counts as reached within this (metres)
    bool canMove = true;              ///< false: keeps its path and flags but stands still
    bool canSearch = true;            ///< false: never plans by itself (SearchPath() still does)
    float repathRate = 0.5f;          ///< shortest time between plans made by itself, seconds
    float rotationSpeed = 360;        ///< degrees per second it turns toward where it walks
    bool enableRotation = true;       ///< false: walking leaves the rotation alone
    float radius = 0.3f;              ///< metres kept from blocked cells when paths are straightened
    /// Where to go; infinite components (the start value) mean nowhere.
    glm::vec3 destination{std::numeric_limits<float>::infinity()};

    /// Plans a path from here to `destination` now.
    void SearchPath();
    /// Plans now like SearchPath(), unless the current path was planned to this same destination on
    /// the current grid and the agent, though a crowd may have pushed it off its line, is still within
    /// a cell of it and can walk straight to the corner it heads for; then the path is kept. True
    /// when it planned.
    bool RefreshPath();
    /// Puts the agent at `position` without walking, forgets its path and plans again on its next update.
    void Teleport(const glm::vec3& position);
    /// Each walking step's displacement goes to `move` (a character mover) instead of being added
    /// to the transform; an empty function restores the default.
    void SetMovementDelegate(std::function<void(const glm::vec3& displacement)> move);

    /// True when `destination` is a finite point.
    bool HasDestination() const;
    /// True when there is a path to walk (it may already be walked).
    bool HasPath() const { return path.size() >= 2; }
    /// True while a plan for the current destination is still to be made by the agent itself.
    bool PathPending() const;
    /// True when the agent is within `endReachedDistance` of its path's end.
    bool ReachedEndOfPath() const;
    /// True when the end of a complete path to the current destination is reached.
    bool ReachedDestination() const;
    /// Metres left along the path (0 without one).
    float RemainingDistance() const;
    /// How the last plan went: Partial when the destination could not be reached.
    PathStatus LastPathStatus() const { return status; }
    /// The path corner being walked toward (the position itself without a path).
    glm::vec3 SteeringTarget() const;
    /// Displacement of the last step per second (zero when standing).
    glm::vec3 Velocity() const { return velocity; }
    /// The path's corner points, from where it was planned to its end.
    const std::vector<glm::vec3>& Path() const { return path; }

protected:
    void Update() override;

private:
    void Walk(float dt);
    float RemainingFrom(const glm::vec3& position) const;
    bool PathStillLeadsToDestination(NavigationSystem& nav) const;
    void HeadFor(std::size_t index);

    std::vector<glm::vec3> path;
    std::vector<float> lengthAfter;  // lengthAfter[i]: metres from path[i] to the end
    std::size_t waypoint = 0;        // index of the corner walked toward
    // Copies of path[waypoint] and lengthAfter[waypoint] (valid while waypoint < path.size()): the
    // per-frame distance checks of a crowd then read no path memory.
    glm::vec3 nextCorner{0};
    float lengthAfterNext = 0;
    PathStatus status = PathStatus::Failed;
    bool searched = false;
    bool forceSearch = false;
    glm::vec3 searchedDestination{0};
    std::uint64_t searchedGraphVersion = 0;
    double lastSearchTime = 0;
    glm::vec3 velocity{0};
    bool warnedNoGraph = false;
    std::function<void(const glm::vec3&)> movementDelegate;
};

}  // namespace Platform
