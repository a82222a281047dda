#pragma once
// Stand-in for the levels generator until the level table is built: the persistent manager that the
// session controller asks for each level's enemies. It generates nothing yet.
#include "platform/core/Component.h"

namespace Generators {

class LevelsGenerator : public Platform::Component {
    GA_COMPONENT(LevelsGenerator, Platform::Component)
public:
    /// The live LevelsGenerator; null before the first scene has woken it and after it is gone.
    static LevelsGenerator* Instance();

    /// Would spawn the enemies (and on boss levels the boss) of level `level`; logs the request.
    void GenerateLevel(int level, bool isBossLevel);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Generators
