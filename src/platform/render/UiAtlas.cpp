/*
 * Builds one square single-channel texture that holds everything the UI samples: glyphs of two
 * font faces in the upper rows, icons computed from signed-distance functions in the rows below,
 * and a small white patch in the last corner for plain fills. Rasterize does the CPU work without
 * any GL call and leaves the image in `pixels`, together with the glyph, metric and sprite tables.
 * Upload then needs a current GL context, turns `pixels` into a mipmapped texture and frees them,
 * so it has to follow Rasterize. Find and Sprite only consult the tables, falling back to '?' and
 * to the white patch for unknown keys.
 */
#include "platform/render/UiAtlas.h"

#include <GLES3/gl3.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <thread>

#include "platform/log/Log.h"

namespace Platform {

namespace {
constexpr int atlasSize = 1024;
// Side of one icon cell in texels. The strip below reserves two more texels per row as a gap, so
// changing this also changes how many rows are left for the fonts.
constexpr int spriteSize = 64;
constexpr int mipLevels = 3;   // down to 1/8: the smallest text shown is about a sixth of the bake size
constexpr int spriteRows = 3;  // rows of shapes along the bottom
// With the present values this is 3 * 66 + 2 = 200 rows, which leaves 1024 - 200 = 824 rows for
// the fonts.
constexpr int spriteStrip = spriteRows * (spriteSize + 2) + 2;  // rows at the bottom kept for shapes
constexpr int fontRows = atlasSize - spriteStrip;               // rows the fonts are packed into

// A file that cannot be opened gives an empty vector, the same as an empty file; Rasterize takes
// empty to mean that the face is missing.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Coverage of a shape at a point of the unit square (0..1 both ways, y up), anti-aliased by a
// one-pixel ramp on the signed distance.
using ShapeDistance = float (*)(glm::vec2 p);
// Negative inside, zero on the outline and positive outside, in units of the cell's side; the
// other shapes keep this sign, and Rasterize turns it into coverage.
float CircleDistance(glm::vec2 p) {
    return glm::length(p - glm::vec2(0.5f)) - 0.5f;
}
// The stroke's middle lies at radius 0.41 and it reaches 0.09 to either side, so it fills radii
// 0.32 to 0.5 and just touches the cell's edge.
float RingDistance(glm::vec2 p) {
    return std::abs(glm::length(p - glm::vec2(0.5f)) - 0.41f) - 0.09f;
}
// An inner box of half-size 0.28 is grown by 0.22, which rounds the corners and fills the cell. At
// (1, 0.5), q is (0.22, -0.28), the length is 0.22, and the result is 0: exactly on the outline.
float RoundedRectDistance(glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - glm::vec2(0.5f - 0.22f);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - 0.22f;
}
float ArrowDistance(glm::vec2 p) {
    // A triangle with its tip on the right edge: the inside of three half-planes.
    const glm::vec2 a{0.08f, 0.08f}, b{0.95f, 0.5f}, c{0.08f, 0.92f};
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = glm::normalize(to - from);
        return (p.x - from.x) * d.y - (p.y - from.y) * d.x;  // > 0 outside for clockwise a, b, c
    };
    return std::max({edge(a, c), edge(c, b), edge(b, a)});
}
// `q` is how far the point lies beyond each pair of sides. Outside, the length of its positive
// part is the distance to the nearest side or corner; inside, that part is zero and the larger,
// negative component gives the depth.
float BoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
// A triangle given in either winding: the inside of three half-planes.
float TriangleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The cross product is positive for counter-clockwise corners with y up. Its sign flips the
    // edge values so that inside is negative either way. For (0.12, 0.58), (0.88, 0.58), (0.5,
    // 0.08) it is -0.38, so winding is -1, and (0.5, 0.5) gets -0.08 from the first edge.
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        // Two equal corners would make this a division by zero, so the corners have to be
        // distinct.
        const glm::vec2 d = glm::normalize(to - from);
        return winding * ((p.x - from.x) * d.y - (p.y - from.y) * d.x);
    };
    // The largest of the three values is negative only when the point is inside each edge. Beyond
    // a corner it is less than the true distance, which matters little because only the pixel-wide
    // band at the outline is blended.
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}
float HeartDistance(glm::vec2 p) {
    // Two round lobes and the point between them.
    const float lobes =
        std::min(glm::length(p - glm::vec2(0.32f, 0.64f)), glm::length(p - glm::vec2(0.68f, 0.64f))) - 0.22f;
    // The triangle's upper corners lie inside the lobes: (0.12, 0.58) is about 0.209 from the left
    // lobe's centre, whose radius is 0.22. Moving either part can make those corners stick out.
    const float point = TriangleDistance(p, {0.12f, 0.58f}, {0.88f, 0.58f}, {0.5f, 0.08f});
    return std::min(lobes, point);
}
float HeartPlusDistance(glm::vec2 p) {
    // A heart with a plus cut out of it.
    const glm::vec2 centre{0.5f, 0.52f};
    const float plus =
        std::min(BoxDistance(p, centre, {0.05f, 0.17f}), BoxDistance(p, centre, {0.17f, 0.05f}));
    // Negating a distance swaps inside and outside, and the maximum intersects. At the plus's
    // centre, `plus` is -0.05, so the result is at least 0.05 and the point stays empty.
    return std::max(HeartDistance(p), -plus);
}
float ShieldDistance(glm::vec2 p) {
    // A flat top, sides that round inwards and a point at the bottom.
    const float top = BoxDistance(p, {0.5f, 0.68f}, {0.36f, 0.24f});
    // Scaling space by the ellipse's radii turns it into a unit circle. Multiplying back by 0.26
    // gives roughly a distance again, exact only straight up and down; the `p.y - 0.48f` term
    // keeps just the lower half, whose width matches the box above.
    const glm::vec2 q = (p - glm::vec2(0.5f, 0.48f)) / glm::vec2(0.36f, 0.26f);
    const float shoulders = std::max((glm::length(q) - 1.0f) * 0.26f, p.y - 0.48f);
    const float point = TriangleDistance(p, {0.2f, 0.4f}, {0.8f, 0.4f}, {0.5f, 0.04f});
    return std::min({top, shoulders, point});
}
float CrossDistance(glm::vec2 p) {
    return std::min(BoxDistance(p, glm::vec2(0.5f), {0.13f, 0.4f}),
                    BoxDistance(p, glm::vec2(0.5f), {0.4f, 0.13f}));
}
float CoinDistance(glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(0.5f));
    // A rim from radius 0.35 to 0.49 and a filled disc up to 0.22, with an empty band between
    // them.
    return std::min(std::abs(r - 0.42f) - 0.07f, r - 0.22f);
}
float BoltDistance(glm::vec2 p) {
    // The two triangles overlap between y 0.44 and 0.56, which joins them into one zigzag.
    const float upper = TriangleDistance(p, {0.62f, 0.97f}, {0.22f, 0.44f}, {0.6f, 0.44f});
    const float lower = TriangleDistance(p, {0.4f, 0.56f}, {0.78f, 0.56f}, {0.38f, 0.03f});
    return std::min(upper, lower);
}

// A convex polygon given in either winding: the inside of its edges' half-planes.
float ConvexDistance(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
    const glm::vec2* c = corners.begin();
    const std::size_t n = corners.size();
    // Shoelace sum: twice the signed area, of which only the sign is used. It needs at least three
    // corners that do not lie on one line, and no two neighbours may be equal, since each edge is
    // normalised below.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = c[i], b = c[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float winding = area > 0 ? 1.0f : -1.0f;
    // Starts far below any real edge value so that the first edge always replaces it. The maximum
    // over edges describes the shape only if it is convex; a concave outline has to be split and
    // joined with Union.
    float d = -1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 from = c[i], to = c[(i + 1) % n];
        const glm::vec2 e = glm::normalize(to - from);
        d = std::max(d, winding * ((p.x - from.x) * e.y - (p.y - from.y) * e.x));
    }
    return d;
}
float CircleAt(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}
float RingAt(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth) {
    return std::abs(glm::length(p - centre) - radius) - halfWidth;
}
// A stroke of `halfWidth` along the segment a-b.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 ab = b - a;
    // The parameter of the nearest point on the line, clamped to the segment, which gives the
    // stroke round ends. The endpoints must differ, or this divides by zero.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t) - halfWidth;
}
float Union(std::initializer_list<float> parts) {
    // A point is inside the union if it is inside at least one part, so the smallest distance
    // wins. The list must not be empty.
    return std::min(parts);
}
float Cut(float shape, float hole) {
    // Keeps what is inside `shape` and outside `hole`; the hole's sign is reversed, so its outline
    // becomes an edge of the result.
    return std::max(shape, -hole);
}
// A slash from the lower left to the upper right that also clears a gap round itself, for "off".
float WithSlash(float shape, glm::vec2 p) {
    const float slash = SegmentDistance(p, {0.12f, 0.12f}, {0.88f, 0.88f}, 0.055f);
    // Subtracting 0.06 widens the slash to a half-width of 0.115 for the cut, and then the slash
    // itself goes back in at 0.055. That leaves a clear gap of 0.06 on either side, so it stays
    // readable over a filled icon.
    return std::min(Cut(shape, slash - 0.06f), slash);
}

float StarDistance(glm::vec2 p) {
    // Five points: the union of the five triangles from the centre through each tip.
    const glm::vec2 centre{0.5f, 0.48f};
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
        const float tip = glm::radians(90.0f + 72.0f * static_cast<float>(i));
        // The inner points sit 36 degrees to either side of a tip, halfway to the next one, so
        // neighbouring tips share them. Tips are 0.48 from the centre and inner points 0.2.
        const float left = tip + glm::radians(36.0f), right = tip - glm::radians(36.0f);
        const glm::vec2 t = centre + 0.48f * glm::vec2(std::cos(tip), std::sin(tip));
        const glm::vec2 l = centre + 0.2f * glm::vec2(std::cos(left), std::sin(left));
        const glm::vec2 r = centre + 0.2f * glm::vec2(std::cos(right), std::sin(right));
        d = std::min({d, TriangleDistance(p, centre, l, t), TriangleDistance(p, centre, t, r)});
    }
    return d;
}
float PlayDistance(glm::vec2 p) {
    return TriangleDistance(p, {0.28f, 0.14f}, {0.86f, 0.5f}, {0.28f, 0.86f});
}
float GearDistance(glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.5f);
    const float angle = std::atan2(q.y, q.x);
    // Eight teeth: the outline steps between two radii, squared off by a clamp of a cosine.
    const float teeth = glm::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f);
    const float radius = 0.37f + 0.07f * teeth;
    // This compares radii and does not measure the true distance to a tooth's flank, so the flanks
    // blend a little differently from the round parts. The hub hole has radius 0.14.
    return Cut(glm::length(q) - radius, glm::length(q) - 0.14f);
}
float BagDistance(glm::vec2 p) {
    const float body = ConvexDistance(p, {{0.14f, 0.08f}, {0.86f, 0.08f}, {0.8f, 0.64f}, {0.2f, 0.64f}});
    // Keeps only the part of the ring above y 0.6. The body's top is at 0.64, so the handle's ends
    // overlap it and no seam shows.
    const float handle = std::max(RingAt(p, {0.5f, 0.64f}, 0.19f, 0.045f), 0.6f - p.y);
    return Union({body, handle});
}
float UpgradeDistance(glm::vec2 p) {
    // Two chevrons pointing up.
    auto chevron = [&](float y) {
        return Union({SegmentDistance(p, {0.16f, y}, {0.5f, y + 0.3f}, 0.075f),
                      SegmentDistance(p, {0.5f, y + 0.3f}, {0.84f, y}, 0.075f)});
    };
    return Union({chevron(0.14f), chevron(0.46f)});
}
float NoteDistance(glm::vec2 p) {
    // Two beamed quavers.
    return Union({CircleAt(p, {0.3f, 0.24f}, 0.12f), CircleAt(p, {0.72f, 0.3f}, 0.12f),
                  BoxDistance(p, {0.39f, 0.52f}, {0.035f, 0.28f}),
                  BoxDistance(p, {0.81f, 0.58f}, {0.035f, 0.28f}),
                  ConvexDistance(p, {{0.355f, 0.7f}, {0.845f, 0.76f}, {0.845f, 0.88f}, {0.355f, 0.82f}})});
}
float SpeakerDistance(glm::vec2 p) {
    const float box = BoxDistance(p, {0.2f, 0.5f}, {0.09f, 0.13f});
    const float cone = ConvexDistance(p, {{0.2f, 0.37f}, {0.48f, 0.14f}, {0.48f, 0.86f}, {0.2f, 0.63f}});
    return Union({box, cone});
}
float SpeakerWavesDistance(glm::vec2 p) {
    // Two rings round the cone's mouth, limited to the right of a line that starts at x 0.56 and
    // leans outwards away from mid-height. This leaves them as open arcs clear of the speaker.
    const float arcs =
        std::max(Union({RingAt(p, {0.48f, 0.5f}, 0.17f, 0.04f), RingAt(p, {0.48f, 0.5f}, 0.32f, 0.04f)}),
                 0.56f - p.x + std::abs(p.y - 0.5f) * 0.2f);
    // The second limit trims the arcs to within 0.3 of mid-height. It applies to the arcs alone,
    // so the speaker's cone, which reaches 0.36, keeps its full height.
    return Union({SpeakerDistance(p), std::max(arcs, std::abs(p.y - 0.5f) - 0.3f)});
}
float PhoneDistance(glm::vec2 p) {
    // Subtracting a constant from a box's distance grows it by that much and rounds its corners:
    // the half-size becomes 0.21 by 0.36. The weapon shapes below use the same step.
    const float body = BoxDistance(p, {0.5f, 0.5f}, {0.17f, 0.32f}) - 0.04f;
    const float screen = BoxDistance(p, {0.5f, 0.53f}, {0.11f, 0.22f});
    return Union({Cut(body, screen), CircleAt(p, {0.5f, 0.24f}, 0.03f)});
}
float PhoneShakingDistance(glm::vec2 p) {
    // `side` is -1 or 1 and mirrors the mark, so that its bend points away from the phone on both
    // sides.
    auto marks = [&](float x, float side) {
        return Union({SegmentDistance(p, {x, 0.36f}, {x + side * 0.05f, 0.5f}, 0.025f),
                      SegmentDistance(p, {x + side * 0.05f, 0.5f}, {x, 0.64f}, 0.025f)});
    };
    return Union({PhoneDistance(p), marks(0.17f, -1.0f), marks(0.83f, 1.0f)});
}
float GrenadeDistance(glm::vec2 p) {
    const float body = CircleAt(p, {0.47f, 0.4f}, 0.31f);
    const float cap = BoxDistance(p, {0.47f, 0.75f}, {0.1f, 0.07f});
    const float lever = ConvexDistance(p, {{0.52f, 0.8f}, {0.8f, 0.7f}, {0.8f, 0.62f}, {0.52f, 0.7f}});
    const float pin = RingAt(p, {0.3f, 0.86f}, 0.07f, 0.025f);
    const float grooves =
        Union({BoxDistance(p, {0.47f, 0.4f}, {0.33f, 0.02f}), BoxDistance(p, {0.47f, 0.4f}, {0.02f, 0.33f})});
    // The grooves are cut from the body before the other parts are joined. Cutting the finished
    // union would notch the cap, since the upright groove ends at y 0.73 and the cap starts at
    // 0.68.
    return Union({Cut(body, grooves), cap, lever, pin});
}
float UnknownDistance(glm::vec2 p) {
    // A hexagon outline with a dot: a slot still to be filled.
    const glm::vec2 q = glm::abs(p - glm::vec2(0.5f));
    // The two terms are distances along directions at 30 and 90 degrees, giving a hexagon with a
    // flat top whose sides are 0.4 from the centre. The absolute value below turns its edge into a
    // stroke from 0.35 to 0.45.
    const float hexagon = std::max(q.x * 0.866f + q.y * 0.5f, q.y) - 0.4f;
    return Union({std::abs(hexagon) - 0.05f, CircleAt(p, {0.5f, 0.5f}, 0.09f)});
}

float MusicOffDistance(glm::vec2 p) {
    return WithSlash(NoteDistance(p), p);
}
float SoundOffDistance(glm::vec2 p) {
    const float cross = Union({SegmentDistance(p, {0.6f, 0.36f}, {0.86f, 0.64f}, 0.045f),
                               SegmentDistance(p, {0.6f, 0.64f}, {0.86f, 0.36f}, 0.045f)});
    return Union({SpeakerDistance(p), cross});
}
float VibrationOffDistance(glm::vec2 p) {
    return WithSlash(PhoneDistance(p), p);
}

// Firearms are drawn twice as wide as tall: x runs 0..2, y 0..1, the muzzle on the right.
float PistolDistance(glm::vec2 p) {
    const float slide = BoxDistance(p, {1.12f, 0.68f}, {0.56f, 0.11f}) - 0.02f;
    const float grip = ConvexDistance(p, {{0.62f, 0.58f}, {0.92f, 0.58f}, {0.78f, 0.1f}, {0.46f, 0.14f}});
    // The second term drops the ring above y 0.56, where it would otherwise show against the
    // slide.
    const float guard = std::max(RingAt(p, {1.05f, 0.5f}, 0.12f, 0.03f), p.y - 0.56f);
    return Union({slide, grip, guard});
}
float RifleDistance(glm::vec2 p) {
    const float barrel = BoxDistance(p, {1.45f, 0.64f}, {0.5f, 0.035f});
    const float body = BoxDistance(p, {0.88f, 0.6f}, {0.38f, 0.12f});
    const float stock = ConvexDistance(p, {{0.06f, 0.36f}, {0.52f, 0.5f}, {0.52f, 0.7f}, {0.06f, 0.66f}});
    const float magazine = ConvexDistance(p, {{0.9f, 0.5f}, {1.06f, 0.5f}, {1.0f, 0.16f}, {0.84f, 0.2f}});
    const float grip = ConvexDistance(p, {{0.58f, 0.5f}, {0.72f, 0.5f}, {0.64f, 0.24f}, {0.5f, 0.26f}});
    const float sight = BoxDistance(p, {1.0f, 0.77f}, {0.14f, 0.035f});
    return Union({barrel, body, stock, magazine, grip, sight});
}
float ShotgunDistance(glm::vec2 p) {
    const float barrels = Union(
        {BoxDistance(p, {1.2f, 0.66f}, {0.72f, 0.05f}), BoxDistance(p, {1.2f, 0.55f}, {0.72f, 0.045f})});
    const float pump = BoxDistance(p, {1.38f, 0.48f}, {0.22f, 0.07f}) - 0.02f;
    const float stock = ConvexDistance(p, {{0.04f, 0.3f}, {0.5f, 0.5f}, {0.5f, 0.7f}, {0.04f, 0.6f}});
    const float grip = ConvexDistance(p, {{0.46f, 0.52f}, {0.62f, 0.52f}, {0.56f, 0.28f}, {0.4f, 0.3f}});
    return Union({barrels, pump, stock, grip});
}
float CrossbowDistance(glm::vec2 p) {
    const float stock = ConvexDistance(p, {{0.1f, 0.36f}, {1.75f, 0.46f}, {1.75f, 0.56f}, {0.1f, 0.58f}});
    // Only the part of the ring to the right of x 1.36 remains, as a shallow arc for the bow.
    const float bow = std::max(RingAt(p, {1.08f, 0.5f}, 0.44f, 0.045f), 1.36f - p.x);
    // The string's outer ends lie almost on the bow: (1.4, 0.2) is about 0.439 from the ring's
    // centre, against a radius of 0.44. Change the ring and these ends have to move with it.
    const float string = Union({SegmentDistance(p, {1.4f, 0.2f}, {0.9f, 0.5f}, 0.015f),
                                SegmentDistance(p, {1.4f, 0.8f}, {0.9f, 0.5f}, 0.015f)});
    const float bolt = TriangleDistance(p, {1.75f, 0.42f}, {1.95f, 0.51f}, {1.75f, 0.6f});
    return Union({stock, bow, string, bolt});
}
float GrenadeLauncherDistance(glm::vec2 p) {
    const float tube = BoxDistance(p, {1.3f, 0.64f}, {0.56f, 0.14f}) - 0.02f;
    const float muzzle = BoxDistance(p, {1.86f, 0.64f}, {0.06f, 0.18f});
    const float drum = CircleAt(p, {0.78f, 0.5f}, 0.22f);
    const float stock = ConvexDistance(p, {{0.06f, 0.4f}, {0.56f, 0.52f}, {0.56f, 0.7f}, {0.06f, 0.66f}});
    const float grip = ConvexDistance(p, {{1.0f, 0.5f}, {1.14f, 0.5f}, {1.06f, 0.18f}, {0.92f, 0.2f}});
    return Union({tube, muzzle, drum, stock, grip});
}
float MinigunDistance(glm::vec2 p) {
    const float barrels =
        Union({BoxDistance(p, {1.42f, 0.68f}, {0.5f, 0.04f}), BoxDistance(p, {1.42f, 0.56f}, {0.5f, 0.04f}),
               BoxDistance(p, {1.42f, 0.44f}, {0.5f, 0.04f})});
    const float clamps = Union(
        {BoxDistance(p, {1.2f, 0.56f}, {0.04f, 0.18f}), BoxDistance(p, {1.78f, 0.56f}, {0.04f, 0.18f})});
    const float body = BoxDistance(p, {0.6f, 0.56f}, {0.34f, 0.2f}) - 0.03f;
    // The upper half of a ring centred at y 0.78; the body's rounded top is at 0.79, so the ends
    // run into it.
    const float handle = std::max(RingAt(p, {0.6f, 0.78f}, 0.16f, 0.035f), 0.78f - p.y);
    const float belt = ConvexDistance(p, {{0.4f, 0.36f}, {0.6f, 0.36f}, {0.5f, 0.1f}, {0.3f, 0.1f}});
    return Union({barrels, clamps, body, handle, belt});
}
float NukeLauncherDistance(glm::vec2 p) {
    const float tube = BoxDistance(p, {0.95f, 0.6f}, {0.75f, 0.13f});
    const float warhead =
        ConvexDistance(p, {{1.7f, 0.45f}, {1.86f, 0.5f}, {1.96f, 0.6f}, {1.86f, 0.7f}, {1.7f, 0.75f}});
    const float fins = TriangleDistance(p, {0.2f, 0.47f}, {0.05f, 0.3f}, {0.4f, 0.47f});
    const float grip = ConvexDistance(p, {{0.9f, 0.48f}, {1.04f, 0.48f}, {0.98f, 0.18f}, {0.84f, 0.2f}});
    const float sight = BoxDistance(p, {0.7f, 0.8f}, {0.12f, 0.06f});
    return Union({tube, warhead, fins, grip, sight});
}
float TornadoStaffDistance(glm::vec2 p) {
    const float staff = SegmentDistance(p, {0.15f, 0.2f}, {1.45f, 0.56f}, 0.045f);
    const float swirl = Union({RingAt(p, {1.62f, 0.6f}, 0.28f, 0.04f),
                               RingAt(p, {1.66f, 0.62f}, 0.15f, 0.035f), CircleAt(p, {1.68f, 0.62f}, 0.05f)});
    const float gap = SegmentDistance(p, {1.62f, 0.6f}, {1.95f, 0.25f}, 0.05f);
    // The gap opens the rings into a swirl but is not applied to the staff, which has to stay
    // whole.
    return Union({staff, Cut(swirl, gap)});
}

// The game's icon names the window draws with one of its shapes: "firearm_<kind>" and
// "grenade_<kind>" (with "_silhouette", the same outline drawn faint),
// "<anything>_glow" the soft spot, the reward cards' and talents' icons.
std::string Alias(const std::string& key) {
    // Checks the length first, because the subtraction would wrap round for a key shorter than the
    // tail.
    auto endsWith = [&](std::string_view tail) {
        return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Tested before the prefixes, so a name such as "firearm_rifle_glow" gives the glow and not a
    // firearm.
    if (endsWith("_glow"))
        return "glow";
    // The prefix is eight characters long, so "firearm_rifle" becomes "rifle". The remainder is
    // not checked here; Sprite looks it up and reports the original key if nothing matches.
    if (key.rfind("firearm_", 0) == 0)
        return key.substr(8);
    if (key.rfind("grenade_", 0) == 0)
        return endsWith("_silhouette") ? "grenadesilhouette" : "grenade";
    if (key == "reward_health")
        return "heartplus";
    if (key == "reward_coins")
        return "coin";
    if (key == "talent_unknown")
        return "unknown";
    // Empty means that there is no alias, and Sprite then goes on to its warning.
    return {};
}
}  // namespace

// Deleting the texture needs the GL context it belongs to. Without a successful Upload the id is 0
// and no GL call is made.
UiAtlas::~UiAtlas() {
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void UiAtlas::BakeFont(int f, const std::vector<unsigned char>& data, int firstRow, int rows) {
    // Latin-1 covers the game's languages; a few symbols the UI may use come on top.
    static const int extras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                                 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0x2713, 0x2715};
    // 95 and 96 characters. The codes from 127 to 159 between the two ranges are control codes
    // without glyphs.
    constexpr int latinCount = 126 - 32 + 1, upperCount = 255 - 160 + 1;
    constexpr int extraCount = static_cast<int>(std::size(extras));
    stbtt_pack_context pack;
    // stb_truetype sees this band as an image of its own, `rows` high and starting at row 0. That
    // confines each face to its rows, and it is why `firstRow` is added back to the texture
    // coordinates below.
    unsigned char* region = pixels.data() + static_cast<std::size_t>(firstRow) * atlasSize;
    if (stbtt_PackBegin(&pack, region, atlasSize, rows, atlasSize, 1, nullptr) == 0) {
        Log::Warning("window: cannot start packing the font atlas; texts are not drawn");
        return;
    }
    // The vectors start zero-filled. An entry that the packer leaves unwritten is still stored,
    // with no size and no advance, so Find returns that empty glyph and not the '?' one.
    std::vector<stbtt_packedchar> latin(latinCount), upper(upperCount), extra(extraCount);
    stbtt_pack_range ranges[3]{};
    ranges[0].font_size = bakeSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = latinCount;
    ranges[0].chardata_for_range = latin.data();
    ranges[1].font_size = bakeSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = upperCount;
    ranges[1].chardata_for_range = upper.data();
    ranges[2].font_size = bakeSize;
    // A non-null list takes the place of a run of consecutive codes. The first two ranges leave it
    // null through the zero initialisation above. The cast is there because the field is not
    // const.
    ranges[2].array_of_unicode_codepoints = const_cast<int*>(extras);
    ranges[2].num_chars = extraCount;
    ranges[2].chardata_for_range = extra.data();
    if (stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 3) == 0)
        Log::Warning("window: some glyphs did not fit the font atlas; they draw as gaps");
    stbtt_PackEnd(&pack);

    auto keep = [&](const stbtt_packedchar& pc, char32_t cp) {
        Glyph g;
        // Offsets are in pixels at the bake size, relative to the pen on the baseline with y
        // growing downwards, so the part above the baseline has negative y.
        g.offsetMin = {pc.xoff, pc.yoff};
        g.offsetMax = {pc.xoff2, pc.yoff2};
        g.uvMin = glm::vec2(pc.x0, pc.y0 + firstRow) / static_cast<float>(atlasSize);
        g.uvMax = glm::vec2(pc.x1, pc.y1 + firstRow) / static_cast<float>(atlasSize);
        g.advance = pc.xadvance;
        glyphs[f][cp] = g;
    };
    for (int i = 0; i < latinCount; ++i)
        keep(latin[static_cast<std::size_t>(i)], static_cast<char32_t>(32 + i));
    for (int i = 0; i < upperCount; ++i)
        keep(upper[static_cast<std::size_t>(i)], static_cast<char32_t>(160 + i));
    for (int i = 0; i < extraCount; ++i)
        keep(extra[static_cast<std::size_t>(i)], static_cast<char32_t>(extras[i]));

    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, data.data(), 0) != 0) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // The same scale the packer uses for a positive font size, so the line metrics and the
        // glyph offsets share one unit. The descent comes out negative for a font that reaches
        // below its baseline.
        const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
        metrics[f] = glm::vec3(ascent, descent, gap) * scale;
    }
}

void UiAtlas::Rasterize(const std::string& fontDirectory) {
    // Zeroes the whole image, so the gaps between cells stay empty. The size is final before
    // BakeFont takes pointers into it; resizing while the faces bake would leave those pointers
    // dangling.
    pixels.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);

    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    std::vector<unsigned char> fontData[2];
    for (int f = 0; f < 2; ++f)
        fontData[f] = ReadFile(fontDirectory + "/" + files[f]);
    if (fontData[1].empty())
        fontData[1] = fontData[0];  // bold falls back to regular
    // Only the regular face decides: with a bold file alone, `fontsLoaded` stays as it was. The
    // shapes below are drawn either way.
    if (fontData[0].empty()) {
        Log::Warning("window: no font at {}/{}; texts are not drawn (install fonts-dejavu-core)",
                     fontDirectory, files[0]);
    } else {
        // The two faces bake side by side into their own halves of the font rows.
        std::thread bold([&] { BakeFont(1, fontData[1], fontRows / 2, fontRows - fontRows / 2); });
        // Regular gets rows 0 to 411 and bold 412 to 823. Each call writes only its own rows and
        // its own index of `glyphs` and `metrics`, so the two threads need no lock.
        BakeFont(0, fontData[0], 0, fontRows / 2);
        // The thread reads `fontData` and writes members by reference, so it has to finish before
        // they are used or go out of scope. Destroying a thread that was not joined would also end
        // the program.
        bold.join();
        fontsLoaded = true;
    }

    // Shapes along the bottom rows, then the white texel at the very corner. A shape one cell wide is
    // drawn in a unit square; two cells wide, in x 0..2 and y 0..1 (firearms, muzzle to the right).
    struct Shape {
        // Also the key in `sprites`. Sprite lowers the requested name before it searches, so a
        // name with a capital here could never be found.
        const char* name;
        ShapeDistance distance;  // nullptr: the soft glow spot
        int cells;
        float strength = 1;  // below 1: a faint silhouette of the shape, for things not yet open
    };
    const Shape shapes[] = {
        {"circle", CircleDistance, 1},
        {"ring", RingDistance, 1},
        {"arrow", ArrowDistance, 1},
        {"roundedrect", RoundedRectDistance, 1},
        {"glow", nullptr, 1},
        {"heart", HeartDistance, 1},
        {"shield", ShieldDistance, 1},
        {"cross", CrossDistance, 1},
        {"coin", CoinDistance, 1},
        {"bolt", BoltDistance, 1},
        {"heartplus", HeartPlusDistance, 1},
        {"vignette", nullptr, 1},
        {"star", StarDistance, 1},
        {"tabplay", PlayDistance, 1},
        {"tabsettings", GearDistance, 1},
        {"tabshop", BagDistance, 1},
        {"tabupgrades", UpgradeDistance, 1},
        {"musicon", NoteDistance, 1},
        {"musicoff", MusicOffDistance, 1},
        {"soundon", SpeakerWavesDistance, 1},
        {"soundoff", SoundOffDistance, 1},
        {"vibrationon", PhoneShakingDistance, 1},
        {"vibrationoff", VibrationOffDistance, 1},
        {"grenade", GrenadeDistance, 1},
        {"grenadesilhouette", GrenadeDistance, 1, 0.3f},
        {"unknown", UnknownDistance, 1},
        {"pistol", PistolDistance, 2},
        {"rifle", RifleDistance, 2},
        {"shotgun", ShotgunDistance, 2},
        {"crossbow", CrossbowDistance, 2},
        {"grenadelauncher", GrenadeLauncherDistance, 2},
        {"minigun", MinigunDistance, 2},
        {"nukelauncher", NukeLauncherDistance, 2},
        {"tornadostaff", TornadoStaffDistance, 2},
    };
    int x = 2;
    int y = fontRows + 2;
    for (const Shape& shape : shapes) {
        const int width = spriteSize * shape.cells;
        // A single cell advances x by 66, so fifteen fit in a row: the fifteenth starts at 926 and
        // ends at 990, while the next would end at 1056, past the limit of 1020.
        if (x + width > atlasSize - 4) {  // the corner keeps the white texel
            x = 2;
            y += spriteSize + 2;
        }
        // The rows start at 826, 892 and 958, and a fourth would run off the image. Stopping here
        // keeps the writes in bounds; the shapes not yet drawn get no entry, so Sprite gives the
        // white patch for them.
        if (y + spriteSize > atlasSize) {
            Log::Warning("window: no room left in the atlas for the '{}' shape", shape.name);
            break;
        }
        for (int py = 0; py < spriteSize; ++py) {
            for (int px = 0; px < width; ++px) {
                // Samples at pixel centres. Both axes are divided by the height of a cell, so in a
                // double cell x runs from about 0.008 to 1.992 and shapes keep their proportions.
                const glm::vec2 p{(static_cast<float>(px) + 0.5f) / spriteSize,
                                  (static_cast<float>(py) + 0.5f) / spriteSize};
                float coverage;
                if (shape.distance == nullptr && std::string_view(shape.name) == "vignette") {
                    // Clear in the middle, darkening towards the edges: stretched over the whole
                    // screen it frames the view without hiding what is in front of the hero.
                    const float r = glm::length(p - glm::vec2(0.5f)) * 2.0f;
                    // `r` is 0 in the middle, 1 at the middle of a side and about 1.41 in a
                    // corner. Below 0.55 it is clear; at a side's middle the coverage is already
                    // about 0.97.
                    coverage = glm::smoothstep(0.55f, 1.05f, r);
                } else if (shape.distance == nullptr) {
                    const float r = glm::length(p - glm::vec2(0.5f)) * 2.0f;
                    // The square makes the spot fade softly: 1 in the centre, 0.25 halfway out and
                    // 0 from radius 1 on, so it does not reach the cell's corners.
                    coverage = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
                } else {
                    // Multiplying by the cell size turns the distance into pixels. On the outline
                    // the coverage is 0.5, half a pixel inside it reaches 1 and half a pixel
                    // outside 0.
                    coverage = glm::clamp(0.5f - shape.distance(p) * spriteSize, 0.0f, 1.0f);
                }
                // Texture rows run top-down in memory but the UI's v runs up: store flipped.
                pixels[static_cast<std::size_t>(y + spriteSize - 1 - py) * atlasSize +
                       static_cast<std::size_t>(x + px)] =
                    static_cast<unsigned char>(coverage * shape.strength * 255.0f + 0.5f);
            }
        }
        Region r;
        // uvMin is the shape's lower left corner and therefore has the larger v, matching the
        // flipped rows. The first cell gets uvMin (2, 890) and uvMax (66, 826), each divided by
        // 1024.
        r.uvMin = glm::vec2(x, y + spriteSize) / static_cast<float>(atlasSize);
        r.uvMax = glm::vec2(x + width, y) / static_cast<float>(atlasSize);
        r.aspect = static_cast<float>(shape.cells);
        sprites[shape.name] = r;
        x += width + 2;
    }
    for (int wy = atlasSize - 2; wy < atlasSize; ++wy)
        for (int wx = atlasSize - 2; wx < atlasSize; ++wx)
            pixels[static_cast<std::size_t>(wy) * atlasSize + static_cast<std::size_t>(wx)] = 255;
    // The coordinate 1023/1024 is the point where the four white texels meet, so linear filtering
    // blends only white. With uvMin equal to uvMax the coordinate does not vary over a quad, which
    // keeps sampling on the full-size level.
    white.uvMin = white.uvMax = glm::vec2(atlasSize - 1, atlasSize - 1) / static_cast<float>(atlasSize);
}

bool UiAtlas::Upload() {
    // Empty before Rasterize and again after a successful upload, so a repeated call returns false
    // without creating a second texture. If no texture name can be had, the pixels are kept.
    if (pixels.empty())
        return false;
    glGenTextures(1, &texture);
    if (texture == 0)
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    // The rows are plain bytes without padding. This setting belongs to the context and stays at 1
    // after the function returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Glyphs are baked large and drawn at many sizes: mipmaps keep small text from sparkling. They are
    // averaged here rather than by glGenerateMipmap, which a software driver runs as shader blits
    // that take longer to compile than this loop takes to run.
    std::vector<unsigned char> level = pixels, smaller;
    int size = atlasSize;
    // Uploads 1024, 512, 256 and 128 texels a side. Each pass sends the current level and then
    // halves it, leaving early on the last one because no smaller level is needed.
    for (int mip = 0; mip <= mipLevels; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (mip == mipLevels)
            break;
        const int half = size / 2;
        // Sizes and coordinates here are never negative.
        const auto row = static_cast<std::size_t>(size), halfRow = static_cast<std::size_t>(half);
        smaller.assign(halfRow * halfRow, 0);
        for (std::size_t y = 0; y < halfRow; ++y) {
            for (std::size_t x = 0; x < halfRow; ++x) {
                // Index of the upper left texel of the 2 by 2 block that becomes one texel of the
                // next level.
                const std::size_t i = 2 * y * row + 2 * x;
                const int sum = level[i] + level[i + 1] + level[i + row] + level[i + row + 1];
                // Adding 2 rounds to the nearest value: 255, 255, 0 and 0 sum to 510 and give 512
                // / 4 = 128. Four full texels give 1022 / 4 = 255, so the byte cannot overflow.
                smaller[y * halfRow + x] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
        level.swap(smaller);
        size = half;
    }
    // The chain stops at 128 texels and not at 1. Without this limit GL would treat the texture as
    // incomplete under a mipmapped filter, and the UI would not sample its contents.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    pixels.clear();
    pixels.shrink_to_fit();
    return true;
}

// Returns null when no font was loaded or when the face lacks both the character and '?', so
// callers have to check the result.
const UiAtlas::Glyph* UiAtlas::Find(Font f, char32_t codepoint) const {
    if (!fontsLoaded)
        return nullptr;
    // The enum's value is used as the index that Rasterize baked with: 0 is the regular face and 1
    // the bold one.
    const auto& table = glyphs[static_cast<int>(f)];
    if (auto it = table.find(codepoint); it != table.end())
        return &it->second;
    if (auto it = table.find(U'?'); it != table.end())
        return &it->second;
    return nullptr;
}

UiAtlas::Region UiAtlas::Sprite(std::string_view name) {
    // An empty name is an ordinary request for a plain fill and is not reported.
    if (name.empty())
        return white;
    std::string key(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto it = sprites.find(key); it != sprites.end())
        return it->second;
    // Tried only after the exact name, so a shape in the table takes precedence over an alias.
    if (const auto alias = Alias(key); !alias.empty()) {
        if (auto it = sprites.find(alias); it != sprites.end())
            return it->second;
    }
    // Each unknown name is logged once, since the same sprite may be asked for again and again
    // while drawing. Remembering the names is what keeps this method from being const.
    if (std::find(reportedUnknown.begin(), reportedUnknown.end(), key) == reportedUnknown.end()) {
        reportedUnknown.push_back(key);
        Log::Warning(
            "window: no sprite named '{}'; drawing a plain rectangle (see UiAtlas.h for the names "
            "the window draws)",
            name);
    }
    return white;
}

}  // namespace Platform
