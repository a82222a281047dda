/*
 * Defines the destructor where `GameObject` is complete, as deleting `roots` requires.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace Platform {
Scene::~Scene() = default;
}  // namespace Platform
