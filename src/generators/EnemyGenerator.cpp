#include "generators/EnemyGenerator.h"

#include "platform/core/Engine.h"

namespace Generators {

namespace {
EnemyGenerator* instance = nullptr;
}

EnemyGenerator* EnemyGenerator::Instance() {
    return instance;
}

void EnemyGenerator::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void EnemyGenerator::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void EnemyGenerator::ResetGenerator() {}

GA_REGISTER_TYPE_NAMED(EnemyGenerator, "Generators.EnemyGenerator", ::Platform::TypeKind::Component, true)

}  // namespace Generators
