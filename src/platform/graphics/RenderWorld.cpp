#include "platform/graphics/RenderWorld.h"

#include <algorithm>

namespace Platform {

namespace {
std::vector<MeshRenderer*> renderers;
std::vector<Camera*> cameras;
std::vector<ParticleEffect*> effects;
bool windowDraws = false;

// Bullets come and go by the hundred, so unordered lists drop entries by swapping in the last one.
template <typename T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    *it = list.back();
    list.pop_back();
}
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
}  // namespace

const std::vector<MeshRenderer*>& RenderWorld::Renderers() {
    return renderers;
}
const std::vector<Camera*>& RenderWorld::Cameras() {
    return cameras;
}
const std::vector<ParticleEffect*>& RenderWorld::Effects() {
    return effects;
}

bool RenderWorld::WindowDraws() {
    return windowDraws;
}
void RenderWorld::SetWindowDraws(bool value) {
    windowDraws = value;
}

void RenderWorld::Add(MeshRenderer& renderer) {
    AddOnce(renderers, &renderer);
}
void RenderWorld::Remove(MeshRenderer& renderer) {
    SwapRemove(renderers, &renderer);
}
void RenderWorld::Add(Camera& camera) {
    AddOnce(cameras, &camera);
}
void RenderWorld::Remove(Camera& camera) {
    // Kept in order: with two tagged cameras the one enabled first stays the main one.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), &camera), cameras.end());
}
void RenderWorld::Add(ParticleEffect& effect) {
    AddOnce(effects, &effect);
}
void RenderWorld::Remove(ParticleEffect& effect) {
    SwapRemove(effects, &effect);
}

}  // namespace Platform
