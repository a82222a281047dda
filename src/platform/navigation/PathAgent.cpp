#include "platform/navigation/PathAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(PathAgent)

namespace {

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Floating error of the walk itself; a reached end must stay reached.
constexpr float kReachSlack = 1e-4f;
// An agent this close (metres) to the leg it walks is still on its path; the leg was checked when
// the path was planned.
constexpr float kOnLegSlack = 0.01f;

// Horizontal distance from p to the segment a-b.
float FlatDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 ab(b.x - a.x, b.z - a.z);
    const glm::vec2 ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? glm::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

}  // namespace

bool PathAgent::HasDestination() const {
    return std::isfinite(destination.x) && std::isfinite(destination.y) && std::isfinite(destination.z);
}

bool PathAgent::PathPending() const {
    if (!canSearch || !HasDestination())
        return false;
    return forceSearch || !searched || destination != searchedDestination;
}

bool PathAgent::ReachedEndOfPath() const {
    return HasPath() && RemainingFrom(transform().Position()) <= endReachedDistance + kReachSlack;
}

bool PathAgent::ReachedDestination() const {
    return status == PathStatus::Complete && !PathPending() && HasDestination() &&
           destination == searchedDestination && ReachedEndOfPath();
}

float PathAgent::RemainingDistance() const {
    return HasPath() ? RemainingFrom(transform().Position()) : 0.0f;
}

glm::vec3 PathAgent::SteeringTarget() const {
    return waypoint < path.size() ? nextCorner : transform().Position();
}

float PathAgent::RemainingFrom(const glm::vec3& position) const {
    if (waypoint >= path.size())
        return 0;
    return FlatDistance(position, nextCorner) + lengthAfterNext;
}

void PathAgent::SetMovementDelegate(std::function<void(const glm::vec3&)> move) {
    movementDelegate = std::move(move);
}

void PathAgent::SearchPath() {
    auto& nav = engine().GetSystem<NavigationSystem>();
    const glm::vec3 from = transform().Position();
    searched = true;
    forceSearch = false;
    searchedDestination = destination;
    searchedGraphVersion = nav.GraphVersion();
    lastSearchTime = engine().time().time;
    path.clear();
    lengthAfter.clear();
    HeadFor(0);
    if (!HasDestination()) {
        status = PathStatus::Failed;
        return;
    }
    if (nav.Graph() == nullptr) {
        if (!warnedNoGraph) {
            Log::Warning("'{}': no navigation grid in the scene; the agent walks straight to its destination",
                         gameObject().Name());
            warnedNoGraph = true;
        }
        path = {from, destination};
        status = PathStatus::Complete;
    } else {
        status = nav.FindPath(from, destination, radius, path);
        if (status == PathStatus::Failed) {
            Log::Warning("'{}': no walkable node on the navigation grid; the agent stays",
                         gameObject().Name());
        }
    }
    lengthAfter.assign(path.size(), 0.0f);
    for (std::size_t i = path.size(); i-- > 1;)
        lengthAfter[i - 1] = lengthAfter[i] + FlatDistance(path[i - 1], path[i]);
    HeadFor(path.size() >= 2 ? 1 : 0);
}

void PathAgent::HeadFor(std::size_t index) {
    waypoint = index;
    if (waypoint < path.size()) {
        nextCorner = path[waypoint];
        lengthAfterNext = lengthAfter[waypoint];
    }
}

bool PathAgent::RefreshPath() {
    if (PathStillLeadsToDestination(engine().GetSystem<NavigationSystem>()))
        return false;
    SearchPath();
    return true;
}

bool PathAgent::PathStillLeadsToDestination(NavigationSystem& nav) const {
    // Planning again to the same point over the same grid gives the same way, so only a move off
    // the path can spoil it: a crowd or a blow may push the agent where the straight walk to its
    // next corner crosses a wall corner.
    if (!searched || forceSearch || !HasPath() || !HasDestination() || destination != searchedDestination ||
        nav.GraphVersion() != searchedGraphVersion)
        return false;
    if (waypoint == 0 || waypoint >= path.size())
        return false;
    const glm::vec3 at = transform().Position();
    const float offLeg = FlatDistanceToSegment(at, path[waypoint - 1], nextCorner);
    if (offLeg <= kOnLegSlack)
        return true;
    const GridGraph* graph = nav.Graph();
    if (graph == nullptr)
        return true;  // no grid: the path is the straight line, and it stays so
    // Pushed further than a cell, its old corners may no longer be the short way.
    if (offLeg > graph->NodeSize())
        return false;
    const glm::vec3 corner(nextCorner.x, graph->Center().y, nextCorner.z);
    return graph->IsClearLine(glm::vec3(at.x, graph->Center().y, at.z), corner, radius);
}

void PathAgent::Teleport(const glm::vec3& position) {
    transform().SetPosition(position);
    path.clear();
    lengthAfter.clear();
    HeadFor(0);
    velocity = glm::vec3(0);
    forceSearch = true;
}

void PathAgent::Update() {
    if (canSearch && HasDestination()) {
        const double now = engine().time().time;
        bool wanted = forceSearch || !searched || destination != searchedDestination;
        if (!wanted && searched) {
            if (auto* nav = engine().FindSystem<NavigationSystem>())
                wanted = nav->GraphVersion() != searchedGraphVersion;
        }
        if (wanted && (forceSearch || !searched || now - lastSearchTime >= static_cast<double>(repathRate))) {
            SearchPath();
        }
    }
    Walk(engine().time().deltaTime);
}

void PathAgent::Walk(float dt) {
    velocity = glm::vec3(0);
    if (!canMove || !HasPath() || !(dt > 0) || !(maxSpeed > 0))
        return;
    const glm::vec3 start = transform().Position();
    const float remaining = RemainingFrom(start);
    float budget = std::min(maxSpeed * dt, remaining - endReachedDistance);
    if (!(budget > 0))
        return;

    // Walk the corners in the horizontal plane: a long frame may pass several of them.
    glm::vec3 at = start;
    while (budget > 0) {
        const glm::vec3 corner(nextCorner.x, start.y, nextCorner.z);
        const float d = FlatDistance(at, corner);
        if (d <= budget) {
            at = corner;
            budget -= d;
            if (waypoint + 1 >= path.size())
                break;
            HeadFor(waypoint + 1);
        } else {
            at += (corner - at) * (budget / d);
            budget = 0;
        }
    }
    const glm::vec3 displacement(at.x - start.x, 0.0f, at.z - start.z);
    if (movementDelegate)
        movementDelegate(displacement);
    else
        transform().SetPosition(at);
    velocity = displacement / dt;

    if (enableRotation && glm::dot(displacement, displacement) > 1e-12f) {
        const glm::quat want = Math::LookRotation(displacement);
        transform().SetRotation(Math::RotateTowards(transform().Rotation(), want, rotationSpeed * dt));
    }
}

}  // namespace Platform
