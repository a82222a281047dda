#include "generators/LevelsGenerator.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
namespace Generators {

namespace {
LevelsGenerator* instance = nullptr;
}

LevelsGenerator* LevelsGenerator::Instance() {
    return instance;
}

void LevelsGenerator::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void LevelsGenerator::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void LevelsGenerator::GenerateLevel(int level, bool isBossLevel) {
    Platform::Log::Debug("levels generator (not built yet): level {}{} requested", level,
                         isBossLevel ? ", boss" : "");
}

GA_REGISTER_COMPONENT(LevelsGenerator)

}  // namespace Generators
