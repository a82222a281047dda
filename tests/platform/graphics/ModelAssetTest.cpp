// Models built from parts: a node tree read from content, posed by offsets over its rest, and the
// parts the window draws a renderer as (its model's shapes, its plain mesh when the model is bad,
// or its mesh in the hand of the model above it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/Pose.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ModelAsset.h"
#include "platform/graphics/RenderPalette.h"
#include "platform/graphics/RenderParts.h"
#include "platform/log/Log.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::MeshRenderer;
using Platform::ModelAsset;
using Platform::RenderParts;

class LogCapture {
public:
    LogCapture() : previous(Platform::Log::GetLevel()) {
        Platform::Log::SetLevel(Platform::Log::Level::Warning);
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level, std::string_view line, void* user) {
                static_cast<LogCapture*>(user)->lines.emplace_back(line);
            },
            this);
    }
    ~LogCapture() {
        Platform::Log::SetCaptureSink(nullptr, nullptr);
        Platform::Log::SetLevel(previous);
    }
    int Mentioning(const std::string& a, const std::string& b) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;

private:
    Platform::Log::Level previous;
};

// A small figure, its nodes listed children first: a body with a head, an arm that hangs from the
// shoulder with a hand at its end, and a node whose parent is missing.
const char* figure = R"({"type": "ModelAsset", "fields": {"nodes": [
    {"path": "hips/torso/armR", "position": [0.4, 0.5, 0],
     "shapes": [{"mesh": "Sphere", "offset": [0, -0.5, 0], "scale": [0.2, 0.2, 0.2], "color": [0.1, 0.1, 0.1, 1]}]},
    {"path": "hips/torso", "position": [0, 0.2, 0],
     "shapes": [{"mesh": "RoundedBox", "scale": [0.6, 0.6, 0.3], "palette": "Hero", "tint": true}]},
    {"path": "hips", "position": [0, -0.1, 0], "rotation": [0, 90, 0]},
    {"path": "tail/tip", "shapes": [{"mesh": "Cone", "palette": "NoSuchColour", "color": [0, 1, 0, 1]}]}
]}})";

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

void ExpectNear(const glm::vec3& want, const glm::vec3& got, const std::string& what) {
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(want[a], got[a], 1e-4f) << what << " axis " << a;
}

class ModelAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        engine.Content().AddFile("assets/Models/Figure.json", figure);
        engine.Content().AddFile("assets/Models/Broken.json",
                                 R"({"type": "ModelAsset", "fields": {"nodes": [)");
        engine.Content().AddFile("assets/Models/Empty.json",
                                 R"({"type": "ModelAsset", "fields": {"nodes": []}})");
    }
    ModelAsset* Figure() { return engine.Content().GetAsset<ModelAsset>("Models/Figure"); }
    MeshRenderer& Renderer(const char* name, const std::string& model, GameObject* parent = nullptr) {
        auto& r = engine.CreateObject(name, parent).AddComponent<MeshRenderer>();
        r.SetMesh(MeshRenderer::Mesh::Capsule);
        r.SetModel(model);
        return r;
    }
    Engine engine;
};

TEST_F(ModelAssetTest, NodesListedInAnyOrderHangFromTheirParentsAndBadPartsAreLoggedByName) {
    LogCapture log;
    ModelAsset* model = Figure();
    ASSERT_NE(nullptr, model);
    const auto& nodes = model->Nodes();
    ASSERT_EQ(4u, nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_LT(nodes[i].parent, static_cast<int>(i)) << nodes[i].path << " comes after its parent";
    }
    const int hips = model->FindNode("hips"), torso = model->FindNode("hips/torso");
    EXPECT_EQ(-1, nodes[static_cast<std::size_t>(hips)].parent);
    EXPECT_EQ(hips, nodes[static_cast<std::size_t>(torso)].parent);
    EXPECT_EQ(torso, nodes[static_cast<std::size_t>(model->FindNode("hips/torso/armR"))].parent);
    EXPECT_EQ(-1, nodes[static_cast<std::size_t>(model->FindNode("tail/tip"))].parent);
    EXPECT_EQ(-1, model->FindNode("hips/torso/head"));

    ASSERT_EQ(3u, model->Shapes().size());
    const auto body =
        std::find_if(model->Shapes().begin(), model->Shapes().end(),
                     [](const ModelAsset::Shape& s) { return s.mesh == MeshRenderer::Mesh::RoundedBox; });
    ASSERT_NE(model->Shapes().end(), body);
    EXPECT_EQ(Platform::RenderPalette::Hero, body->color);
    EXPECT_TRUE(body->tint);

    EXPECT_EQ(1, log.Mentioning("Models/Figure", "no parent node 'tail'"));
    EXPECT_EQ(1, log.Mentioning("Models/Figure", "NoSuchColour"));
}

TEST_F(ModelAssetTest, PoseOffsetsLayOverTheRestAndMoveEveryNodeBelow) {
    ModelAsset* model = Figure();
    ASSERT_NE(nullptr, model);
    const auto arm = static_cast<std::size_t>(model->FindNode("hips/torso/armR"));
    const glm::vec3 hand(0, -0.5f, 0);  // the hand's place in the arm's space
    // At rest the hips face +x (yaw 90): the arm's shoulder at (0.4, 0.5, 0) from the torso ends up
    // at z = -0.4, the torso 0.2 above the hips at y = -0.1.
    struct Case {
        const char* name;
        const char* node;
        Platform::NodeOffset offset;
        glm::vec3 hand;
    };
    Platform::NodeOffset lift, swing, grow, elsewhere;
    lift.position = {0, 0.3f, 0};
    swing.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    grow.scale = glm::vec3(2.0f);
    elsewhere.position = {5, 5, 5};
    const Case cases[] = {
        {"rest", nullptr, {}, {0, 0.1f, -0.4f}},
        {"hips lifted", "hips", lift, {0, 0.4f, -0.4f}},
        // Swinging the arm forward about its own x turns the hand from below the shoulder to in
        // front of it; the hips' yaw makes the arm's forward world +x.
        {"arm swung", "hips/torso/armR", swing, {0.5f, 0.6f, -0.4f}},
        {"torso grown", "hips/torso", grow, {0, 0.1f, -0.8f}},
        {"offset on a node the model lacks", "hips/torso/head", elsewhere, {0, 0.1f, -0.4f}},
    };
    Platform::Pose pose;
    std::vector<glm::mat4> matrices;
    for (const Case& c : cases) {
        pose.Clear();
        if (c.node != nullptr)
            pose.At(c.node) = c.offset;
        model->NodeMatrices(&pose, matrices);
        ASSERT_EQ(model->Nodes().size(), matrices.size());
        ExpectNear(c.hand, Apply(matrices[arm], hand), c.name);
    }
    model->NodeMatrices(nullptr, matrices);
    ExpectNear(cases[0].hand, Apply(matrices[arm], hand), "no pose at all");
}

TEST_F(ModelAssetTest, ARendererWithAModelIsDrawnAsItsShapesInItsOwnColour) {
    ModelAsset* model = Figure();
    ASSERT_NE(nullptr, model);
    MeshRenderer& r = Renderer("Hero", "Models/Figure");
    r.SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    r.transform().SetPosition({10, 0, 0});
    RenderParts parts;
    const auto& drawn = parts.Of(r, 1);
    ASSERT_EQ(model->Shapes().size(), drawn.size());
    const float shade = RenderParts::Brightness(r.gameObject());
    EXPECT_GE(shade, 0.95f);
    EXPECT_LE(shade, 1.05f);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ModelAsset::Shape& s = model->Shapes()[i];
        EXPECT_EQ(s.mesh, drawn[i].mesh);
        if (s.tint) {
            EXPECT_NEAR(s.color.r * 0.5f * shade, drawn[i].color.r, 1e-5f) << "tinted by the renderer";
            EXPECT_NEAR(s.color.g * shade, drawn[i].color.g, 1e-5f);
        } else {
            EXPECT_EQ(glm::vec3(s.color), glm::vec3(drawn[i].color)) << "a fixed colour stays";
        }
        EXPECT_NEAR(s.color.a * 0.5f, drawn[i].color.a, 1e-5f) << "every shape fades with the renderer";
        EXPECT_NEAR(10.0f, drawn[i].world[3].x, 1.0f) << "drawn where the object is";
    }
}

TEST_F(ModelAssetTest, AModelThatCannotBeUsedIsLoggedOnceAndThePlainMeshIsDrawn) {
    for (const char* name : {"Models/Broken", "Models/Missing", "Models/Empty"}) {
        LogCapture log;
        RenderParts parts;
        for (const char* object : {"First", "Second"}) {
            MeshRenderer& r = Renderer(object, name);
            r.transform().SetPosition({1, 2, 3});
            for (long long frame = 1; frame <= 3; ++frame) {
                const auto& drawn = parts.Of(r, frame);
                ASSERT_EQ(1u, drawn.size()) << name;
                EXPECT_EQ(MeshRenderer::Mesh::Capsule, drawn[0].mesh) << name;
                EXPECT_EQ(glm::vec3(1, 2, 3), glm::vec3(drawn[0].world[3])) << name;
            }
        }
        EXPECT_EQ(1, log.Mentioning(name, "plain mesh")) << name << ": one line however many renderers";
    }
}

TEST_F(ModelAssetTest, AnAttachedRendererFollowsTheNodeOfTheModelAboveIt) {
    ModelAsset* model = Figure();
    ASSERT_NE(nullptr, model);
    MeshRenderer& hero = Renderer("Hero", "Models/Figure");
    hero.transform().SetPosition({0, 1, 0});
    // The gun object sits somewhere under the hero; its barrel 0.2 ahead of it.
    GameObject& gun = engine.CreateObject("Gun", &hero.gameObject());
    gun.transform().SetLocalPosition({0.3f, 0.2f, 0.4f});
    MeshRenderer& barrel = Renderer("Barrel", "", &gun);
    barrel.SetMesh(MeshRenderer::Mesh::Cylinder);
    barrel.transform().SetLocalPosition({0, 0, 0.2f});
    barrel.SetAttachTo("hips/torso/armR");

    RenderParts parts;
    parts.Of(hero, 1);
    const auto& drawn = parts.Of(barrel, 1);
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ(MeshRenderer::Mesh::Cylinder, drawn[0].mesh);
    // The shoulder at rest is at (0, 0.1 + 0.5, -0.4) from the hero, 1 up; the hips' yaw of 90
    // turns the barrel's +z to world +x.
    ExpectNear({0.2f, 1.6f, -0.4f}, glm::vec3(drawn[0].world[3]), "at the shoulder");

    LogCapture log;
    MeshRenderer& stray = Renderer("Stray", "", &gun);
    stray.SetAttachTo("hips/torso/tentacle");
    stray.transform().SetLocalPosition({0, 0, 0.2f});
    const auto& own = parts.Of(stray, 1);
    ASSERT_EQ(1u, own.size());
    ExpectNear({0.3f, 1.2f, 0.6f}, glm::vec3(own[0].world[3]), "a missing node leaves it in its own place");
    EXPECT_EQ(1, log.Mentioning("Stray", "tentacle"));
}

}  // namespace
