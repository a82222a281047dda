/*
 * Reads the framebuffer into memory, flips it, drops alpha and writes a PNG. The GL context must
 * be current, and the call must come before the buffers are swapped.
 */
#include "platform/render/FrameCapture.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

bool FrameCapture::SavePng(const std::string& path, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::Error("screenshot {}: the window has no pixels", path);
        return false;
    }
    const auto w = static_cast<std::size_t>(size.x), h = static_cast<std::size_t>(size.y);
    std::vector<std::uint8_t> rgba(w * h * 4);
    // Rows arrive without padding, matching the tightly sized buffer. The setting stays in the GL
    // context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up, PNG rows top-down.
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from GL row 2 and row 2 from GL row 0.
        const std::uint8_t* from = &rgba[(h - 1 - y) * w * 4];
        std::uint8_t* to = &rgb[y * w * 3];
        for (std::size_t x = 0; x < w; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    // The last argument is the row stride in bytes, three per pixel; stb returns 0 on failure.
    if (stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3) == 0) {
        Log::Error("screenshot {}: cannot write the file (does its folder exist?)", path);
        return false;
    }
    return true;
}

}  // namespace Platform
