#pragma once
// The things the window draws, kept as they are enabled and disabled so that drawing a frame never
// has to search the scene. A component is listed from OnEnable to OnDisable, i.e. exactly while it is
// enabled on an active object of a live scene. The lists are shared by every engine of the process
// (tests make several); readers keep only the entries whose engine() is theirs.
#include <vector>

namespace Platform {

class Camera;
class MeshRenderer;
class ParticleEffect;

class RenderWorld {
public:
    /// Enabled renderers, in no particular order.
    static const std::vector<MeshRenderer*>& Renderers();
    /// Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& Cameras();
    /// Enabled particle effects, playing or not, in no particular order.
    static const std::vector<ParticleEffect*>& Effects();

    /// True while a window draws (the window sets it for its lifetime). Headless runs leave it false,
    /// so what only the window shows need not be built there.
    static bool WindowDraws();
    static void SetWindowDraws(bool value);

    static void Add(MeshRenderer& renderer);
    static void Remove(MeshRenderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(ParticleEffect& effect);
    static void Remove(ParticleEffect& effect);
};

}  // namespace Platform
