// Mesh renderers as game code and content see them headless: their look, their shader properties,
// and the list of renderers the window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderPalette.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/log/Log.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::MeshRenderer;
using Platform::RenderPalette;

// Keeps each log line written while it lives. The sink is handed this object's own address, so the
// object must stay where it was constructed: a copy would receive no lines, and its destructor
// would remove the sink while the first is still in use.
class WarningCapture {
public:
    WarningCapture() : previous(Platform::Log::GetLevel()) {
        Platform::Log::SetLevel(Platform::Log::Level::Warning);
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level, std::string_view line, void* user) {
                // The view is copied into a string, because the text behind it need not outlive
                // the call.
                static_cast<WarningCapture*>(user)->lines.emplace_back(line);
            },
            this);
    }
    ~WarningCapture() {
        // The sink is removed in the destructor body, before the members are destroyed, so no late
        // line can be appended to a dead vector.
        Platform::Log::SetCaptureSink(nullptr, nullptr);
        Platform::Log::SetLevel(previous);
    }
    // Both texts must appear in the same line. Two warnings that hold one text each do not count.
    bool Mentions(const std::string& a, const std::string& b) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        });
    }
    std::vector<std::string> lines;

private:
    Platform::Log::Level previous;
};

// Compares addresses, so it asks for this very renderer and not for one that looks the same.
bool Listed(const MeshRenderer& r) {
    const auto& all = Platform::RenderWorld::Renderers();
    return std::find(all.begin(), all.end(), &r) != all.end();
}

class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        engine.Content().AddFile("templates/HeroShot.json", R"({"name": "HeroShot", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "palette": "heroshot", "emissive": [0.2, 0.2, 0.4]}}]})");
        engine.Content().AddFile("templates/Odd.json", R"({"name": "Odd", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Ring", "palette": "Mauve", "color": [0.1, 0.2, 0.3, 1],
                                                "innerRadius": 4}}]})");
    }
    // Returns the renderer of a fresh instance, not the template's own. The reference is good only
    // while that instance and the engine exist.
    MeshRenderer& Spawn(const char* templateName) {
        GameObject* t = engine.Content().Template(templateName);
        EXPECT_NE(nullptr, t);
        return *engine.Instantiate(*t).GetComponent<MeshRenderer>();
    }
    Engine engine;
};

TEST_F(MeshRendererTest, ContentPicksTheMeshAndAPaletteColourByName) {
    MeshRenderer& shot = Spawn("HeroShot");
    EXPECT_EQ(MeshRenderer::Mesh::Capsule, shot.GetMesh());
    EXPECT_EQ(RenderPalette::HeroShot, shot.Color());
    EXPECT_FLOAT_EQ(0.4f, shot.Emissive().z);
    EXPECT_TRUE(shot.IsDrawn());
}

TEST_F(MeshRendererTest, UnknownPaletteNamesAndOutOfRangeValuesAreLoggedAndFallBack) {
    // Must be constructed before Spawn, since the warnings are issued while the template is loaded
    // and instantiated.
    WarningCapture log;
    MeshRenderer& odd = Spawn("Odd");
    // "Mauve" names no palette entry, so the explicit colour from the same fields is what remains.
    EXPECT_EQ(glm::vec4(0.1f, 0.2f, 0.3f, 1), odd.Color());
    // The 4 in the content is refused as a whole and not kept; the renderer reads 0.7 instead.
    EXPECT_FLOAT_EQ(0.7f, odd.InnerRadius());
    EXPECT_TRUE(log.Mentions("Odd", "Mauve"));
    EXPECT_TRUE(log.Mentions("Odd", "innerRadius"));
}

TEST_F(MeshRendererTest, AColourSetInCodeOutlivesThePaletteWhenTheObjectIsCopied) {
    MeshRenderer& shot = Spawn("HeroShot");
    // The object still came from content naming "heroshot". If a copy applied that name again
    // after the colour, it would read HeroShot instead of Black.
    shot.SetColor(RenderPalette::Black);
    MeshRenderer& copy = *engine.Instantiate(shot.gameObject()).GetComponent<MeshRenderer>();
    EXPECT_EQ(RenderPalette::Black, copy.Color());
    EXPECT_EQ(MeshRenderer::Mesh::Capsule, copy.GetMesh());
}

TEST_F(MeshRendererTest, ThePropertyBlockKeepsFloatsByNameAndCopiesWhole) {
    MeshRenderer& body = engine.CreateObject("Enemy").AddComponent<MeshRenderer>();
    // An unset float reads as 0, so only HasFloat can tell "never set" from "set to 0".
    EXPECT_FALSE(body.HasFloat(MeshRenderer::GlowProperty));
    EXPECT_EQ(0.0f, body.GetFloat(MeshRenderer::GlowProperty));

    // The hit flash: read the block, change one value, write it to every renderer of the body.
    MeshRenderer& head = engine.CreateObject("EnemyHead").AddComponent<MeshRenderer>();
    head.SetFloat("_Tint", 0.5f);
    Platform::MaterialPropertyBlock block;
    // Reading first brings head's "_Tint" of 0.5 into the block. Writing a fresh block instead
    // would lose it, as SetPropertyBlock replaces the whole set.
    head.GetPropertyBlock(block);
    block.SetFloat(MeshRenderer::GlowProperty, 2.5f);
    block.SetFloat(MeshRenderer::GlowProperty, 3.0f);
    for (MeshRenderer* r : {&body, &head})
        r->SetPropertyBlock(block);

    EXPECT_EQ(3.0f, body.GetFloat(MeshRenderer::GlowProperty));
    // body never set "_Tint" itself; it arrived with the block taken from head.
    EXPECT_EQ(0.5f, body.GetFloat("_Tint"));
    EXPECT_EQ(2u, head.PropertyBlock().Floats().size()) << "setting a name twice keeps one entry";
    EXPECT_FALSE(engine.Instantiate(body.gameObject()).GetComponent<MeshRenderer>()->HasFloat("_Tint"))
        << "overrides are run-time state, not part of the object a copy is made from";
}

TEST_F(MeshRendererTest, TheWindowListsARendererExactlyWhileItIsEnabledOnAnActiveObject) {
    GameObject& parent = engine.CreateObject("Enemy");
    // The renderer sits on a child, so switching the parent off below shows that activity is
    // inherited.
    MeshRenderer& r = engine.CreateObject("Body", &parent).AddComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(r));
    r.SetEnabled(false);
    EXPECT_FALSE(Listed(r));
    // Enabled again before the parent is switched off, so that the inactive parent is the only
    // reason left for the renderer to be missing.
    r.SetEnabled(true);
    parent.SetActive(false);
    EXPECT_FALSE(Listed(r));
    EXPECT_FALSE(r.IsDrawn());
    parent.SetActive(true);
    EXPECT_TRUE(Listed(r));
    r.SetVisible(false);
    EXPECT_TRUE(Listed(r)) << "hidden renderers stay listed; the window skips them";
    EXPECT_FALSE(r.IsDrawn());

    EXPECT_FALSE(Listed(*engine.Content().Template("HeroShot")->GetComponent<MeshRenderer>()))
        << "templates are never drawn";
    engine.Destroy(parent);
    // The list is read after a frame has run, so the test does not demand that Destroy empties it
    // on the spot.
    engine.Step();
    // The list is reached without naming an engine, so entries are told apart by their owner. The
    // reference r is not used again, because its object has been destroyed.
    for (MeshRenderer* listed : Platform::RenderWorld::Renderers())
        EXPECT_NE(&engine, &listed->engine());
}

}  // namespace
