#include "platform/render/UiAtlas.h"

#include <GLES3/gl3.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/log/Log.h"

namespace Platform {

namespace {
constexpr int atlasSize = 1024;
constexpr int spriteSize = 64;
constexpr int mipLevels = 3;  // down to 1/8: the smallest text shown is about a sixth of the bake size
constexpr int spriteStrip = spriteSize + 4;        // rows at the bottom kept for shapes
constexpr int fontRows = atlasSize - spriteStrip;  // rows the fonts are packed into

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Coverage of a shape at a point of the unit square (0..1 both ways, y up), anti-aliased by a
// one-pixel ramp on the signed distance.
using ShapeDistance = float (*)(glm::vec2 p);
float CircleDistance(glm::vec2 p) {
    return glm::length(p - glm::vec2(0.5f)) - 0.5f;
}
float RingDistance(glm::vec2 p) {
    return std::abs(glm::length(p - glm::vec2(0.5f)) - 0.41f) - 0.09f;
}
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
float BoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
// A triangle given in either winding: the inside of three half-planes.
float TriangleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = glm::normalize(to - from);
        return winding * ((p.x - from.x) * d.y - (p.y - from.y) * d.x);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}
float HeartDistance(glm::vec2 p) {
    // Two round lobes and the point between them.
    const float lobes =
        std::min(glm::length(p - glm::vec2(0.32f, 0.64f)), glm::length(p - glm::vec2(0.68f, 0.64f))) - 0.22f;
    const float point = TriangleDistance(p, {0.12f, 0.58f}, {0.88f, 0.58f}, {0.5f, 0.08f});
    return std::min(lobes, point);
}
float HeartPlusDistance(glm::vec2 p) {
    // A heart with a plus cut out of it.
    const glm::vec2 centre{0.5f, 0.52f};
    const float plus =
        std::min(BoxDistance(p, centre, {0.05f, 0.17f}), BoxDistance(p, centre, {0.17f, 0.05f}));
    return std::max(HeartDistance(p), -plus);
}
float ShieldDistance(glm::vec2 p) {
    // A flat top, sides that round inwards and a point at the bottom.
    const float top = BoxDistance(p, {0.5f, 0.68f}, {0.36f, 0.24f});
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
    return std::min(std::abs(r - 0.42f) - 0.07f, r - 0.22f);
}
float BoltDistance(glm::vec2 p) {
    const float upper = TriangleDistance(p, {0.62f, 0.97f}, {0.22f, 0.44f}, {0.6f, 0.44f});
    const float lower = TriangleDistance(p, {0.4f, 0.56f}, {0.78f, 0.56f}, {0.38f, 0.03f});
    return std::min(upper, lower);
}
}  // namespace

UiAtlas::~UiAtlas() {
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void UiAtlas::BakeFont(int f, const std::vector<unsigned char>& data, int firstRow, int rows) {
    // Latin-1 covers the game's languages; a few symbols the UI may use come on top.
    static const int extras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                                 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0x2713, 0x2715};
    constexpr int latinCount = 126 - 32 + 1, upperCount = 255 - 160 + 1;
    constexpr int extraCount = static_cast<int>(std::size(extras));
    stbtt_pack_context pack;
    unsigned char* region = pixels.data() + static_cast<std::size_t>(firstRow) * atlasSize;
    if (stbtt_PackBegin(&pack, region, atlasSize, rows, atlasSize, 1, nullptr) == 0) {
        Log::Warning("window: cannot start packing the font atlas; texts are not drawn");
        return;
    }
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
    ranges[2].array_of_unicode_codepoints = const_cast<int*>(extras);
    ranges[2].num_chars = extraCount;
    ranges[2].chardata_for_range = extra.data();
    if (stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 3) == 0)
        Log::Warning("window: some glyphs did not fit the font atlas; they draw as gaps");
    stbtt_PackEnd(&pack);

    auto keep = [&](const stbtt_packedchar& pc, char32_t cp) {
        Glyph g;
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
        const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
        metrics[f] = glm::vec3(ascent, descent, gap) * scale;
    }
}

void UiAtlas::Rasterize(const std::string& fontDirectory) {
    pixels.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);

    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    std::vector<unsigned char> fontData[2];
    for (int f = 0; f < 2; ++f)
        fontData[f] = ReadFile(fontDirectory + "/" + files[f]);
    if (fontData[1].empty())
        fontData[1] = fontData[0];  // bold falls back to regular
    if (fontData[0].empty()) {
        Log::Warning("window: no font at {}/{}; texts are not drawn (install fonts-dejavu-core)",
                     fontDirectory, files[0]);
    } else {
        // The two faces bake side by side into their own halves of the font rows.
        std::thread bold([&] { BakeFont(1, fontData[1], fontRows / 2, fontRows - fontRows / 2); });
        BakeFont(0, fontData[0], 0, fontRows / 2);
        bold.join();
        fontsLoaded = true;
    }

    // Shapes along the bottom strip, then the white texel at the very corner.
    const std::pair<const char*, ShapeDistance> shapes[] = {
        {"circle", CircleDistance},
        {"ring", RingDistance},
        {"arrow", ArrowDistance},
        {"roundedrect", RoundedRectDistance},
        {"glow", nullptr},
        {"heart", HeartDistance},
        {"shield", ShieldDistance},
        {"cross", CrossDistance},
        {"coin", CoinDistance},
        {"bolt", BoltDistance},
        {"heartplus", HeartPlusDistance},
    };
    int x = 2;
    const int y = fontRows + 2;
    for (const auto& [name, distance] : shapes) {
        for (int py = 0; py < spriteSize; ++py) {
            for (int px = 0; px < spriteSize; ++px) {
                const glm::vec2 p{(static_cast<float>(px) + 0.5f) / spriteSize,
                                  (static_cast<float>(py) + 0.5f) / spriteSize};
                float coverage;
                if (distance == nullptr) {
                    const float r = glm::length(p - glm::vec2(0.5f)) * 2.0f;
                    coverage = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
                } else {
                    coverage = glm::clamp(0.5f - distance(p) * spriteSize, 0.0f, 1.0f);
                }
                // Texture rows run top-down in memory but the UI's v runs up: store flipped.
                pixels[static_cast<std::size_t>(y + spriteSize - 1 - py) * atlasSize +
                       static_cast<std::size_t>(x + px)] =
                    static_cast<unsigned char>(coverage * 255.0f + 0.5f);
            }
        }
        Region r;
        r.uvMin = glm::vec2(x, y + spriteSize) / static_cast<float>(atlasSize);
        r.uvMax = glm::vec2(x + spriteSize, y) / static_cast<float>(atlasSize);
        sprites[name] = r;
        x += spriteSize + 2;
    }
    for (int wy = atlasSize - 2; wy < atlasSize; ++wy)
        for (int wx = atlasSize - 2; wx < atlasSize; ++wx)
            pixels[static_cast<std::size_t>(wy) * atlasSize + static_cast<std::size_t>(wx)] = 255;
    white.uvMin = white.uvMax = glm::vec2(atlasSize - 1, atlasSize - 1) / static_cast<float>(atlasSize);
}

bool UiAtlas::Upload() {
    if (pixels.empty())
        return false;
    glGenTextures(1, &texture);
    if (texture == 0)
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Glyphs are baked large and drawn at many sizes: mipmaps keep small text from sparkling. They are
    // averaged here rather than by glGenerateMipmap, which a software driver runs as shader blits
    // that take longer to compile than this loop takes to run.
    std::vector<unsigned char> level = pixels, smaller;
    int size = atlasSize;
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
                const std::size_t i = 2 * y * row + 2 * x;
                const int sum = level[i] + level[i + 1] + level[i + row] + level[i + row + 1];
                smaller[y * halfRow + x] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
        level.swap(smaller);
        size = half;
    }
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

const UiAtlas::Glyph* UiAtlas::Find(Font f, char32_t codepoint) const {
    if (!fontsLoaded)
        return nullptr;
    const auto& table = glyphs[static_cast<int>(f)];
    if (auto it = table.find(codepoint); it != table.end())
        return &it->second;
    if (auto it = table.find(U'?'); it != table.end())
        return &it->second;
    return nullptr;
}

UiAtlas::Region UiAtlas::Sprite(std::string_view name) {
    if (name.empty())
        return white;
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto it = sprites.find(key); it != sprites.end())
        return it->second;
    if (std::find(reportedUnknown.begin(), reportedUnknown.end(), key) == reportedUnknown.end()) {
        reportedUnknown.push_back(key);
        Log::Warning(
            "window: no sprite named '{}'; drawing a plain rectangle (known: Circle, Ring, Arrow, "
            "RoundedRect, Glow, Heart, HeartPlus, Shield, Cross, Coin, Bolt)",
            name);
    }
    return white;
}

}  // namespace Platform
