#pragma once
// Walks an enemy's path-following agent through the enemy's character mover, so that its steps slide
// along walls and stop at other bodies (the hero, other enemies) instead of passing through them.
// Without either component on the enemy's object nothing changes: the agent moves the transform.
namespace Characters::Enemies {
class Enemy_Base;
}

namespace Characters::Enemies::Types {

class EnemyBodyMover {
public:
    /// Connects the agent on `enemy`'s object to the mover on the same object.
    static void Connect(Enemy_Base& enemy);
};

}  // namespace Characters::Enemies::Types
