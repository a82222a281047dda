#pragma once
// Writes the frame just drawn (the back buffer, before it is shown) to a PNG file.
#include <glm/glm.hpp>
#include <string>

namespace Platform {

class FrameCapture {
public:
    /// Reads `size` pixels of the bound framebuffer and writes them as an RGB PNG; false (and a log
    /// line naming the file) when it cannot be written.
    static bool SavePng(const std::string& path, glm::ivec2 size);
};

}  // namespace Platform
