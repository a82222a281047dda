/*
 * Builds test scenes in code and records what their objects hear. A Scene starts an engine and its
 * helpers add objects with one collider each; a Probe attached by Listen then turns callbacks into
 * lines of one timeline shared by the whole process. Constructing a Scene empties that timeline,
 * so a second Scene in the same test discards the first one's lines.
 */
#include "PhysicsTestSupport.h"

namespace PhysicsTest {

GA_REGISTER_COMPONENT(Probe)

std::vector<std::string>& Timeline() {
    static std::vector<std::string> timeline;
    return timeline;
}

void Probe::Write(const std::string& what, const Platform::GameObject& other) {
    Timeline().push_back(gameObject().Name() + ": " + what + " " + other.Name());
}

void Probe::OnTriggerEnter(Platform::Collider& other) {
    Write("enter", other.gameObject());
    // Calling an empty std::function throws, and tests need not set one.
    if (onEnter)
        onEnter(other);
}
void Probe::OnTriggerStay(Platform::Collider& other) {
    Write("stay", other.gameObject());
}
void Probe::OnTriggerExit(Platform::Collider& other) {
    Write("exit", other.gameObject());
}
void Probe::OnCollisionEnter(const Platform::Collision& c) {
    Write("hit", *c.gameObject);
}
// Counted, not logged: a resting contact repeats this call, and tests compare the whole timeline
// with a few expected lines.
void Probe::OnCollisionStay(const Platform::Collision&) {
    ++collisionStays;
}
void Probe::OnCollisionExit(const Platform::Collision& c) {
    Write("left", *c.gameObject);
}
void Probe::OnControllerColliderHit(const Platform::ControllerColliderHit& hit) {
    Write("bumped", *hit.gameObject);
    // Stores a copy, so tests can read the hit after the callback has returned.
    hits.push_back(hit);
}

Scene::Scene() {
    Timeline().clear();
    engine.NewScene("physics");
}

Platform::GameObject& Scene::Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                 bool trigger, int layer) {
    Platform::GameObject& go = engine.CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<Platform::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
}

Platform::GameObject& Scene::Ball(const std::string& name, const glm::vec3& position, float radius,
                                  bool trigger, int layer) {
    Platform::GameObject& go = engine.CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    auto& ball = go.AddComponent<Platform::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetIsTrigger(trigger);
    return go;
}

Platform::CharacterMover& Scene::Mover(const std::string& name, const glm::vec3& position, float radius,
                                       float height, int layer) {
    Platform::GameObject& go = engine.CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    auto& mover = go.AddComponent<Platform::CharacterMover>();
    mover.SetRadius(radius);
    mover.SetHeight(height);
    return mover;
}

Probe& Scene::Listen(Platform::GameObject& go) {
    return go.AddComponent<Probe>();
}

}  // namespace PhysicsTest
