/*
 * Turns the canvases' widget trees into vertices for one UiBatch, all sampling one atlas texture.
 * Each pass sets its depth state, begins the batch with a matrix, walks the canvases depth first
 * and flushes at the end, so drawing order is tree order. On the way down, Walk notes the tints of
 * selectables and hands images and texts to their draw methods, which put corners into world space
 * and leave the clip transform to the batch. Initialize has to succeed before a pass runs, because
 * batch and atlas are used without a null check.
 */
#include "platform/render/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {
constexpr float pi = 3.14159265358979f;

// Decodes UTF-8; a malformed byte reads as U+FFFD (drawn as "?") and decoding goes on.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes, and a stray
        // continuation byte (0x80 to 0xBF) gives -1. Bytes C3 A9: 0xC3 >> 5 is 6, so one more
        // byte; 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 makes 0xE9.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below can index its
        // bytes without a bounds check.
        if (extra < 0 || i + static_cast<std::size_t>(extra) + 1 > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A lead byte masked to its payload bits: never negative.
        char32_t cp = static_cast<char32_t>(extra == 0 ? c : (c & (0x3F >> extra)));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a broken sequence only the lead byte is skipped, so the bytes behind it are read
        // afresh: C3 41 yields U+FFFD and then "A".
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// Where a ray from `centre` (inside or on the edge of `r`) leaves the rectangle.
glm::vec2 RectExit(glm::vec2 centre, glm::vec2 d, const Rect& r) {
    // Takes the nearer of the two sides the ray is heading for. From the middle of a 4 by 2
    // rectangle along (0.8, 0.6) the sides are 2.5 and 1.67 away, so it leaves through the top.
    float t = 1e30f;
    for (int a = 0; a < 2; ++a) {
        // Besides avoiding a division by zero, this absorbs rounding: cos(pi / 2) comes out as a
        // tiny negative number, and for a pivot on the left edge that would pick the left side at
        // distance 0 and collapse the point onto the pivot.
        if (std::abs(d[a]) < 1e-5f)
            continue;
        const float bound = d[a] > 0 ? r.Max()[a] : r.min[a];
        const float ta = (bound - centre[a]) / d[a];
        if (ta >= 0)
            t = std::min(t, ta);
    }
    if (t > 1e29f)
        t = 0;
    return centre + d * t;
}

// A Filled radial image as a fan around its pivot point: the rectangle's outline swept from the
// origin's direction through `fill` of the method's span, corners included so the edges stay straight.
std::vector<glm::vec2> RadialFill(const Rect& r, Image::FillMethod method, int origin, bool clockwise,
                                  float fill, glm::vec2& centre) {
    // Example: the full-circle case with origin 2 (top), clockwise, fill 0.5 on a square. The
    // sweep is half a turn from straight up, the two right-hand corners lie at 45 and 135 degrees
    // along it, and the outline is top middle, top right, bottom right, bottom middle.
    float span, start;  // radians, counter-clockwise from +x
    const glm::vec2 lo = r.min, hi = r.Max(), mid = r.Center();
    switch (method) {
        case Image::FillMethod::Radial90: {
            const glm::vec2 corners[] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            // The mask keeps any origin inside the four-entry tables, here and in the other cases.
            centre = corners[origin & 3];
            span = pi / 2;
            // Clockwise from the corner's counter-clockwise edge: bottom-left starts pointing up.
            const float ccwEdge[] = {pi / 2, 0, -pi / 2, pi};
            start = clockwise ? ccwEdge[origin & 3] : ccwEdge[origin & 3] - pi / 2;
            break;
        }
        case Image::FillMethod::Radial180: {
            const glm::vec2 edges[] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
            centre = edges[origin & 3];
            span = pi;
            // The counter-clockwise end of each half turn; a clockwise sweep starts there, the
            // other direction starts half a turn earlier and ends there.
            const float ccwEnd[] = {pi, pi / 2, 0, -pi / 2};
            start = clockwise ? ccwEnd[origin & 3] : ccwEnd[origin & 3] - pi;
            break;
        }
        default: {
            centre = mid;
            span = 2 * pi;
            const float toward[] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
            start = toward[origin & 3];
            break;
        }
    }
    const float sweep = span * fill * (clockwise ? -1.0f : 1.0f);
    std::vector<float> angles{0.0f};
    const glm::vec2 corners[] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 d = c - centre;
        // A pivot in a corner has no direction to that corner, so it adds no outline point.
        if (glm::length(d) < 1e-4f)
            continue;
        float rel = std::atan2(d.y, d.x) - start;  // the corner's angle along the sweep
        if (clockwise)
            rel = -rel;
        // fmod keeps the sign of its first operand; two extra turns make that positive, so the
        // result lies in 0 to 2 pi.
        rel = std::fmod(rel + 4 * pi, 2 * pi);
        // Corners at either end of the sweep are left out, as the start and end angles add those
        // points themselves. It also means the end angle can be appended after sorting and still
        // be the largest.
        if (rel > 1e-4f && rel < std::abs(sweep) - 1e-4f)
            angles.push_back(rel);
    }
    std::sort(angles.begin(), angles.end());
    angles.push_back(std::abs(sweep));
    std::vector<glm::vec2> outline;
    for (float a : angles) {
        const float angle = start + (clockwise ? -a : a);
        outline.push_back(RectExit(centre, {std::cos(angle), std::sin(angle)}, r));
    }
    return outline;
}
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

// The renderer owns the atlas from the move on, even if the upload then fails. A null atlas ends
// in the same error as a failed upload.
bool UiRenderer::Initialize(bool gles, std::unique_ptr<UiAtlas> baked, std::string& error) {
    batch = std::make_unique<UiBatch>();
    if (!batch->Initialize(gles, error))
        return false;
    atlas = std::move(baked);
    if (!atlas || !atlas->Upload()) {
        error = "cannot make the UI texture";
        return false;
    }
    return true;
}

int UiRenderer::TakeTriangleCount() {
    const int n = batch->TriangleCount();
    batch->ResetCount();
    return n;
}

void UiRenderer::DrawWorldCanvases(Engine& engine, const glm::mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Widgets are tested against the scene but write no depth, so overlapping ones blend in
    // drawing order instead of hiding each other.
    glDepthMask(GL_FALSE);
    batch->Begin(viewProjection);
    DrawCanvases(engine, true);
    batch->Flush(atlas->Texture());
    // glClear obeys the depth mask too, so leaving it off would stop a later depth clear from
    // having any effect.
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawScreenCanvases(Engine& engine, glm::ivec2 viewport) {
    // Widgets may sit at any z on a screen canvas; only x and y place them. Every vertex goes onto
    // the near plane, so the depth test the world canvases use passes everywhere: one set of GL state
    // for both passes is one shader variant less for a software driver to compile before the first
    // frame.
    glm::mat4 m = glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f, static_cast<float>(viewport.y));
    // glm indexes by column, then row, and row 2 produces clip z. With its x, y and z factors at 0
    // and the constant at -1, z is -1 for whatever vertex comes in.
    m[0][2] = m[1][2] = m[2][2] = 0.0f;
    m[3][2] = -1.0f;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    batch->Begin(m);
    DrawCanvases(engine, false);
    batch->Flush(atlas->Texture());
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawCanvases(Engine& engine, bool worldSpace) {
    auto* ui = engine.FindSystem<UiSystem>();
    if (ui == nullptr)
        return;
    for (Canvas* canvas : ui->Canvases()) {
        // Canvases that are not roots get no pass of their own: Walk goes down through active
        // children, and a second start there would draw the same widgets twice.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
            continue;
        if ((canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace) != worldSpace)
            continue;
        // The entries hold plain pointers. Clearing them before each canvas keeps a lookup from
        // matching one left by an earlier canvas or frame.
        tints.clear();
        Walk(canvas->gameObject(), false);
    }
}

// White leaves the graphic's own colour unchanged. If several selectables target one graphic, the
// first one walked wins.
glm::vec4 UiRenderer::TintOf(const Graphic& g) const {
    for (const auto& [graphic, tint] : tints)
        if (graphic == &g)
            return tint;
    return glm::vec4(1.0f);
}

// An inactive object cuts off its whole subtree. onButton is passed by value, so it reaches
// descendants but not siblings.
void UiRenderer::Walk(GameObject& go, bool onButton) {
    if (!go.ActiveInHierarchy())
        return;
    // A separate loop ahead of drawing, so that a graphic gets its tint even when it precedes the
    // selectable in the component list. The tint reaches graphics on this object and those walked
    // later.
    for (const auto& c : go.Components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s != nullptr && s->Enabled()) {
            onButton = true;
            if (Graphic* target = s->TargetGraphic())
                tints.emplace_back(target, s->TintColor());
        }
    }
    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr || !g->Enabled() || g->IsBeingDestroyed())
            continue;
        if (auto* image = dynamic_cast<Image*>(g))
            DrawImage(*image, TintOf(*g));
        else if (auto* text = dynamic_cast<Text*>(g))
            DrawText(*text, TintOf(*g), onButton);
    }
    // Children come after their parent's own graphics and therefore cover them; later siblings
    // cover earlier ones.
    for (const auto& child : go.Children())
        Walk(*child, onButton);
}

void UiRenderer::DrawImage(const Image& image, const glm::vec4& tint) {
    const glm::vec4 color = image.Color() * tint;
    // About half a step of an 8-bit channel (0.002 * 255 = 0.51), too faint to be worth any
    // triangles.
    if (color.a <= 0.002f)
        return;
    auto* rt = image.gameObject().GetComponent<RectTransform>();
    if (rt == nullptr)
        return;
    const Rect r = rt->GetRect();
    // The vertex helper below divides by the size, so an empty rectangle has to stop here.
    if (r.size.x <= 0 || r.size.y <= 0)
        return;
    const glm::mat4 toWorld = image.transform().LocalToWorld();
    const UiAtlas::Region region = atlas->Sprite(image.Sprite());
    const std::uint32_t packed = UiBatch::Pack(color);
    Rect area = r;
    if (region.aspect != 1.0f && image.GetImageType() == Image::ImageType::Simple) {
        // A wide picture (a firearm) keeps its proportions, centred in whatever box it is given.
        const float scale = std::min(r.size.x / region.aspect, r.size.y);
        // With aspect 2 in a 100 by 100 box, scale is min(50, 100) = 50; the picture becomes 100
        // by 50 and starts 25 above the bottom.
        const glm::vec2 size{scale * region.aspect, scale};
        area.min = r.min + (r.size - size) * 0.5f;
        area.size = size;
    }
    // Texture coordinates follow the point's place within the full area, so a partly filled image
    // shows a cropped shape, not a squeezed one.
    auto vertex = [&](glm::vec2 p) {
        const glm::vec2 f = (p - area.min) / area.size;
        return UiBatch::Vertex{glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)),
                               glm::mix(region.uvMin, region.uvMax, f), packed};
    };

    glm::vec2 lo = area.min, hi = area.Max();
    if (image.GetImageType() == Image::ImageType::Filled) {
        const float fill = image.FillAmount();
        if (fill <= 0)
            return;
        switch (image.GetFillMethod()) {
            case Image::FillMethod::Horizontal:
                // Origin 1 holds the right edge and moves the left one: a bar from 0 to 200 at
                // fill 0.25 covers 150 to 200. Any other origin holds the left edge.
                if (image.FillOrigin() == 1)
                    lo.x = hi.x - r.size.x * fill;
                else
                    hi.x = lo.x + r.size.x * fill;
                break;
            case Image::FillMethod::Vertical:
                if (image.FillOrigin() == 1)
                    lo.y = hi.y - r.size.y * fill;
                else
                    hi.y = lo.y + r.size.y * fill;
                break;
            default: {
                // A complete sweep is the whole rectangle, so it leaves the switch and becomes the
                // single quad at the end.
                if (fill >= 1)
                    break;
                glm::vec2 centre;
                const auto outline = RadialFill(r, image.GetFillMethod(), image.FillOrigin(),
                                                image.FillClockwise(), fill, centre);
                const auto c = vertex(centre);
                for (std::size_t i = 0; i + 1 < outline.size(); ++i)
                    batch->Triangle(c, vertex(outline[i]), vertex(outline[i + 1]));
                return;
            }
        }
    }
    if (image.GetImageType() == Image::ImageType::Sliced && !image.Sprite().empty()) {
        // Nine pieces: the corners keep the shape's own proportions (a quarter of the shape each
        // way), the edges and the middle stretch, so a rounded button stays round at any size.
        const float border = std::min(r.size.x, r.size.y) * 0.25f;
        // A 200 by 80 button has a border of 20, giving columns at 0, 20, 180 and 200. The border
        // is a quarter of the shorter side, so the inner lines cannot cross.
        const float xs[4] = {lo.x, lo.x + border, hi.x - border, hi.x};
        const float ys[4] = {lo.y, lo.y + border, hi.y - border, hi.y};
        const glm::vec2 uvSpan = region.uvMax - region.uvMin;
        const float us[4] = {region.uvMin.x, region.uvMin.x + uvSpan.x * 0.25f,
                             region.uvMax.x - uvSpan.x * 0.25f, region.uvMax.x};
        const float vs[4] = {region.uvMin.y, region.uvMin.y + uvSpan.y * 0.25f,
                             region.uvMax.y - uvSpan.y * 0.25f, region.uvMax.y};
        auto at = [&](int i, int j) {
            return UiBatch::Vertex{
                glm::vec3(toWorld * glm::vec4(xs[i], ys[j], 0.0f, 1.0f)), {us[i], vs[j]}, packed};
        };
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                batch->Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        return;
    }
    batch->Quad(vertex(lo), vertex({lo.x, hi.y}), vertex(hi), vertex({hi.x, lo.y}));
}

void UiRenderer::DrawText(const Text& text, const glm::vec4& tint, bool bold) {
    if (text.GetText().empty() || !atlas->HasFont())
        return;
    const glm::vec4 color = text.Color() * tint;
    if (color.a <= 0.002f)
        return;
    auto* rt = text.gameObject().GetComponent<RectTransform>();
    if (rt == nullptr)
        return;
    const Rect r = rt->GetRect();
    const UiAtlas::Font font = bold ? UiAtlas::Font::Bold : UiAtlas::Font::Regular;
    // The floor of 1 keeps the scale positive for a zero or negative font size.
    const float scale = static_cast<float>(std::max(text.FontSize(), 1)) / atlas->BakeSize();
    const float ascent = atlas->Ascent(font) * scale;
    // Descent is negative, so subtracting it adds to the height.
    const float lineHeight = (atlas->Ascent(font) - atlas->Descent(font) + atlas->LineGap(font)) * scale;

    // Lines: explicit breaks, then words wrapped to the rectangle's width.
    auto advance = [&](char32_t cp) {
        const UiAtlas::Glyph* g = atlas->Find(font, cp);
        return g != nullptr ? g->advance * scale : 0.0f;
    };
    const std::u32string all = DecodeUtf8(text.GetText());
    std::vector<std::pair<std::u32string, float>> lines;  // text, width
    std::u32string line, word;
    float lineWidth = 0, wordWidth = 0;
    const float wrapWidth = r.size.x;
    auto endLine = [&] {
        lines.emplace_back(line, lineWidth);
        line.clear();
        lineWidth = 0;
    };
    // Breaks only before a word that does not fit on a line already begun: at width 100, a line of
    // 60, a space of 5 and a word of 40 make 105, so the word moves down. A word wider than the
    // rectangle gets its own line and sticks out. A width of 0 or less turns wrapping off.
    auto placeWord = [&] {
        const float space = line.empty() ? 0.0f : advance(U' ');
        if (!line.empty() && wrapWidth > 0 && lineWidth + space + wordWidth > wrapWidth)
            endLine();
        // An empty word, from two spaces in a row, still adds its space here, so gaps inside a
        // line keep their width while spaces at a line's start vanish.
        if (!line.empty()) {
            line.push_back(U' ');
            lineWidth += advance(U' ');
        }
        line += word;
        lineWidth += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (char32_t cp : all) {
        if (cp == U'\n') {
            placeWord();
            endLine();
        } else if (cp == U' ') {
            placeWord();
        } else if (cp != U'\r') {
            // Carriage returns are dropped, so a CR LF pair makes one line break.
            word.push_back(cp);
            wordWidth += advance(cp);
        }
    }
    placeWord();
    endLine();

    const float total = lineHeight * static_cast<float>(lines.size());
    // A 40 high block in a 100 high rectangle at fraction 0.5 has its top at 40 + 30 = 70, with 30
    // free on both sides. A block taller than the rectangle makes the last term negative and
    // spills out according to the same fraction.
    const float blockTop = r.min.y + total + VerticalFraction(text.Alignment()) * (r.size.y - total);
    const glm::mat4 toWorld = text.transform().LocalToWorld();
    const std::uint32_t packed = UiBatch::Pack(color);
    auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
        return UiBatch::Vertex{glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)), uv, packed};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [content, width] = lines[i];
        // Each line is aligned by its own width, which was summed from the same advances that move
        // the pen below.
        float pen = r.min.x + HorizontalFraction(text.Alignment()) * (r.size.x - width);
        const float baseline = blockTop - ascent - lineHeight * static_cast<float>(i);
        for (char32_t cp : content) {
            const UiAtlas::Glyph* g = atlas->Find(font, cp);
            if (g == nullptr)
                continue;
            if (cp != U' ') {
                // Font offsets run down from the baseline; the UI's y runs up.
                const float x0 = pen + g->offsetMin.x * scale, x1 = pen + g->offsetMax.x * scale;
                const float top = baseline - g->offsetMin.y * scale,
                            bottom = baseline - g->offsetMax.y * scale;
                // The glyph's uvMin belongs to its top edge, so the lower corners take uvMax.y;
                // images do the reverse and put uvMin at the bottom.
                batch->Quad(vertex({x0, bottom}, {g->uvMin.x, g->uvMax.y}), vertex({x0, top}, g->uvMin),
                            vertex({x1, top}, {g->uvMax.x, g->uvMin.y}), vertex({x1, bottom}, g->uvMax));
            }
            pen += g->advance * scale;
        }
    }
}

}  // namespace Platform
