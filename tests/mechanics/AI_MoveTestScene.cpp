/*
 * Builds the world the movement tests run in: an engine with one scene and a square navigation
 * grid centred on the origin, to which walls, heroes and enemies are added on demand. An enemy is
 * assembled inactive, wired from its path agent through the move controller to the optional
 * destination setters, then activated and initialised. Its events feed a log and counters in an
 * Enemy record that the arena owns, so references handed to tests last as long as the arena.
 */
#include "mechanics/AI_MoveTestScene.h"

#include <glm/glm.hpp>

namespace MoveTest {

Arena::Arena(int size, float nodeSize) {
    engine.NewScene("arena");
    Platform::GridGraphSettings s;
    s.width = size;
    s.depth = size;
    s.nodeSize = nodeSize;
    s.center = {0, 0, 0};
    s.obstacleMargin = 0.3f;
    graph = &engine.GetSystem<Platform::NavigationSystem>().CreateGraph(s);
}

Platform::GameObject& Arena::Wall(const glm::vec3& centre, const glm::vec3& size) {
    Platform::GameObject& go = engine.CreateObject("wall");
    go.transform().SetPosition(centre);
    // The collider and the navigation obstacle get the same size, so that collision and the grid
    // agree on where the wall is.
    go.AddComponent<Platform::BoxCollider>().SetSize(size);
    go.AddComponent<Platform::NavObstacle>().size = size;
    return go;
}

Platform::GameObject& Arena::Hero(const glm::vec3& position) {
    Platform::GameObject& go = engine.CreateObject("hero");
    go.transform().SetPosition(position);
    auto& mover = go.AddComponent<Platform::CharacterMover>();
    mover.SetRadius(0.4f);
    mover.SetHeight(1.8f);
    return go;
}

Enemy& Arena::MakeEnemy(const EnemyOptions& o) {
    auto enemy = std::make_unique<Enemy>();
    Enemy& e = *enemy;
    Platform::GameObject& go = engine.CreateObject("enemy " + std::to_string(enemies.size()));
    // Wired while asleep, as a template copy is: Awake sees the finished wiring.
    go.SetActive(false);
    go.transform().SetPosition(o.position);
    auto& mover = go.AddComponent<Platform::CharacterMover>();
    mover.SetRadius(0.3f);
    mover.SetHeight(1.6f);
    e.agent = &go.AddComponent<Platform::PathAgent>();
    // The agent's steps go through the character mover instead of moving the transform directly.
    // The lambda refers to the mover component, which sits on the same object.
    e.agent->SetMovementDelegate([&mover](const glm::vec3& step) { mover.Move(step); });
    e.move = &go.AddComponent<Mechanics::Move::AI_MoveController>();
    e.move->maxMoveSpeed = o.maxMoveSpeed;
    e.move->defaultStopMoveTargetDistance = o.defaultStop;

    // The setters hang on child objects below the enemy, one each, so one can be deactivated
    // without touching the enemy or the other setter.
    Platform::GameObject& holder = engine.CreateObject("destinations", &go);
    e.setters = &holder.AddComponent<Mechanics::Move::AI_DestinationSetterController>();
    // A setter left out stays out of the list, and its pointer in the record is not assigned.
    if (o.withRandom) {
        e.random = &engine.CreateObject("random", &holder)
                        .AddComponent<Mechanics::Move::AI_RandomRadiusDestinationSetter>();
        e.setters->destinationSetters.push_back(e.random);
    }
    if (o.withToTarget) {
        e.toTarget = &engine.CreateObject("to target", &holder)
                          .AddComponent<Mechanics::Move::AI_ToTargetDestinationSetter>();
        e.toTarget->isUpdate = o.toTargetUpdates;
        e.setters->destinationSetters.push_back(e.toTarget);
    }
    e.move->agent = e.agent;
    e.move->destinationSetterController = e.setters;
    go.SetActive(true);
    e.move->Init(go.transform());

    e.object = &go;
    // Capturing the record by reference works because it is on the heap: moving the unique_ptr
    // into the list below does not move the Enemy itself.
    e.move->OnReachedEndOfPath.Subscribe([&e] { e.log.push_back("reached"); });
    e.move->OnMove.Subscribe([&e] { ++e.moves; });
    e.move->OnUpdateMoveSpeed.Subscribe([&e] { ++e.speedEvents; });
    enemies.push_back(std::move(enemy));
    return e;
}

bool Arena::OnFloor(const glm::vec3& p) const {
    int x = 0, z = 0;
    // The cell lookup comes first, since its indices are valid only on success; a point off the
    // grid counts as not on the floor.
    return graph->CellOf(p, x, z) && graph->Walkable(x, z);
}

float Arena::Flat(const glm::vec3& a, const glm::vec3& b) {
    // Height is ignored, so (0, 0, 0) and (3, 9, 4) are 5 apart.
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace MoveTest
