#pragma once
// A small arena for the movement tests: a 21 x 21 m navigation grid centred on the world origin
// (node middles on whole metres), walls that block both the grid and the character movers, and
// enemies built as their templates are: a character mover, a path agent walking through it, the move
// controller, and a setter controller with a random-radius and a to-target setter on child objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/AI_DestinationSetterController.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/AI_RandomRadiusDestinationSetter.h"
#include "mechanics/AI_ToTargetDestinationSetter.h"
#include "platform/core/Engine.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"

namespace MoveTest {

struct Enemy {
    Platform::GameObject* object = nullptr;
    Mechanics::Move::AI_MoveController* move = nullptr;
    Platform::PathAgent* agent = nullptr;
    Mechanics::Move::AI_DestinationSetterController* setters = nullptr;
    Mechanics::Move::AI_RandomRadiusDestinationSetter* random = nullptr;
    Mechanics::Move::AI_ToTargetDestinationSetter* toTarget = nullptr;
    /// What the enemy's controller raised and reported, in order: "reached", "result Finish", ...
    std::vector<std::string> log;
    int moves = 0;        // OnMove count
    int speedEvents = 0;  // OnUpdateMoveSpeed count
};

struct EnemyOptions {
    glm::vec3 position{0};
    float maxMoveSpeed = 3;
    float defaultStop = 1;
    bool withRandom = true;
    bool withToTarget = true;
    bool toTargetUpdates = true;
};

class Arena {
public:
    explicit Arena(int size = 21, float nodeSize = 1);

    /// A wall box (world centre and size) that blocks grid cells and movers.
    Platform::GameObject& Wall(const glm::vec3& centre, const glm::vec3& size);
    /// A standing character the enemies chase.
    Platform::GameObject& Hero(const glm::vec3& position);
    /// An enemy woken up with its wiring complete. Owned by the arena (the engine owns the objects).
    Enemy& MakeEnemy(const EnemyOptions& options = {});
    /// Whether a world point lies on a walkable cell of the grid.
    bool OnFloor(const glm::vec3& p) const;
    /// Horizontal distance.
    static float Flat(const glm::vec3& a, const glm::vec3& b);

    Platform::Engine engine;
    Platform::GridGraph* graph = nullptr;
    std::vector<std::unique_ptr<Enemy>> enemies;
};

}  // namespace MoveTest
