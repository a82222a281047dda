#pragma once
// Coloured, textured triangles collected during a frame and drawn in as few calls as the matrix
// changes allow; every UI vertex samples the one UI atlas (its red channel is coverage).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GlProgram;

class UiBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        std::uint32_t color;  ///< RGBA8, red in the lowest byte
    };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool Initialize(bool gles, std::string& error);
    /// Starts collecting triangles that will be drawn with `matrix` (world to clip space).
    void Begin(const glm::mat4& matrix);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    /// Corners in order bottom-left, top-left, top-right, bottom-right.
    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    /// Draws what was collected with the atlas texture; blending on, depth as the caller set it.
    void Flush(unsigned texture);
    /// Triangles drawn since the last ResetCount.
    int TriangleCount() const { return triangles; }
    void ResetCount() { triangles = 0; }

    static std::uint32_t Pack(const glm::vec4& color);

private:
    std::unique_ptr<GlProgram> program;
    unsigned vao = 0, buffer = 0;
    long capacity = 0;  // bytes
    std::vector<Vertex> vertices;
    glm::mat4 matrix{1.0f};
    int uMatrix = -1, uAtlas = -1;
    int triangles = 0;
};

}  // namespace Platform
