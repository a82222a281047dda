/*
 * Gathers triangles in memory between Begin and Flush, then copies them into one streamed vertex
 * buffer and draws them with a single call. Initialize has to succeed before the first Flush that
 * has triangles, as it makes the program, vertex array and buffer in the current GL context. Begin
 * drops whatever was not flushed, so a caller flushes before changing the matrix.
 */
#include "platform/render/UiBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlProgram.h"

namespace Platform {

namespace {
const char* vertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* fragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";
}  // namespace

UiBatch::UiBatch() = default;

UiBatch::~UiBatch() {
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
}

bool UiBatch::Initialize(bool gles, std::string& error) {
    program = std::make_unique<GlProgram>();
    if (!program->Build("ui", vertexShader, fragmentShader, gles, error))
        return false;
    uMatrix = program->Uniform("uMatrix");
    uAtlas = program->Uniform("uAtlas");
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void UiBatch::Begin(const glm::mat4& m) {
    vertices.clear();
    matrix = m;
}

void UiBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

void UiBatch::Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void UiBatch::Flush(unsigned texture) {
    if (vertices.empty())
        return;
    program->Use();
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(uAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto bytes = static_cast<long>(vertices.size() * sizeof(Vertex));
    // glBufferSubData cannot write past the allocated size, so the buffer grows first, at least
    // twofold to keep reallocations rare. A vertex takes 24 bytes: after room for 50 triangles
    // (3600 bytes), a batch of 51 (3672) allocates 7200.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    // Quad's corner order winds clockwise when seen from the front, which GL's default culling
    // would drop; canvases seen from behind also stay visible.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    triangles += static_cast<int>(vertices.size() / 3);
    glBindVertexArray(0);
    vertices.clear();
}

std::uint32_t UiBatch::Pack(const glm::vec4& color) {
    // Adding 0.5 makes the cast below round instead of truncate: 0.5 becomes 128, and 1.0 becomes
    // 255.5 and so 255. Without the clamp a bright tint would spill into the next channel's bits.
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

}  // namespace Platform
