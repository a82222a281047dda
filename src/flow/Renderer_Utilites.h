#pragma once
// Small colour helpers for the game's images.
namespace Platform {
class Image;
}

namespace Utilites {

class Renderer_Utilites {
public:
    Renderer_Utilites() = delete;

    /// Keeps `image`'s colour and sets its alpha (0 transparent .. 1 opaque).
    static void SetAlpha(Platform::Image& image, float value);
};

}  // namespace Utilites
