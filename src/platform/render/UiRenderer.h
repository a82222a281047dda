#pragma once
// Draws the widget trees of one engine's UI: screen canvases over the 3D view in screen pixels, and
// world-space canvases (health bars over enemies) inside the 3D view with the camera's projection.
// Images draw as rectangles or named shapes in their colour, filled in part when they are Filled
// images and with unstretched corners when Sliced; texts draw with DejaVu Sans (bold on buttons),
// wrapped to their rectangle and aligned; buttons and sliders are drawn through the images and
// texts they are made of, tinted for their state. Like the scene renderer it only reads.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class Engine;
class GameObject;
class Graphic;
class Image;
class Text;
class UiAtlas;
class UiBatch;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the shader and uploads `atlas` (already rasterized); false with `error` on failure.
    bool Initialize(bool gles, std::unique_ptr<UiAtlas> atlas, std::string& error);
    /// Draws every world-space canvas with `viewProjection` (depth tested against the scene).
    void DrawWorldCanvases(Engine& engine, const glm::mat4& viewProjection);
    /// Draws every screen canvas over what is there, for a screen of `viewport` pixels.
    void DrawScreenCanvases(Engine& engine, glm::ivec2 viewport);
    /// Triangles drawn since the last call (for the developer overlay).
    int TakeTriangleCount();

private:
    void DrawCanvases(Engine& engine, bool worldSpace);
    void Walk(GameObject& go, bool onButton);
    void DrawImage(const Image& image, const glm::vec4& tint);
    void DrawText(const Text& text, const glm::vec4& tint, bool bold);
    glm::vec4 TintOf(const Graphic& g) const;

    std::unique_ptr<UiAtlas> atlas;
    std::unique_ptr<UiBatch> batch;
    std::vector<std::pair<const Graphic*, glm::vec4>> tints;  // selectable state colours, this frame
};

}  // namespace Platform
