// The characters' animator controllers as shipped: they load without complaint, every state moves
// the model, every track names a node of the character's model, and what they sample is a pose a
// renderer can draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Pose.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ModelAsset.h"
#include "platform/log/Log.h"

namespace {

using Platform::AnimatorController;

// The capture sink below is a lambda that captures nothing, so it reaches the test's list through
// this pointer. Null means nobody is collecting.
std::vector<std::string>* logged = nullptr;

// Checks more than its name says: the rotation must also have length 1 to within 0.001. An
// all-zero quaternion is finite yet fails, and a length of 1.002 fails too.
bool Finite(const Platform::NodeOffset& o) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(o.position[i]) || !std::isfinite(o.scale[i]))
            return false;
    return std::isfinite(o.rotation.w) && std::isfinite(o.rotation.x) && std::isfinite(o.rotation.y) &&
           std::isfinite(o.rotation.z) && std::abs(glm::length(o.rotation) - 1.0f) < 1e-3f;
}

TEST(AnimatorContentTest, EveryCharacterStateMovesNodesOfItsModel) {
    Platform::Engine engine;
    engine.NewScene("test");
    std::vector<std::string> lines;
    logged = &lines;
    // Installed before the first asset is loaded so that loading complaints are caught. Messages
    // below Warning are ignored.
    Platform::Log::SetCaptureSink(
        [](Platform::Log::Level level, std::string_view text, void*) {
            if (logged != nullptr && level >= Platform::Log::Level::Warning)
                logged->emplace_back(text);
        },
        nullptr);

    // The controller and the model of each character share its name.
    for (const char* name : {"Hero", "EnemyShooter", "EnemyFanShooter", "EnemyMelee", "EnemyTouch",
                             "EnemyChemicalman", "EnemyChicken", "Boss1", "Boss2", "Boss3"}) {
        SCOPED_TRACE(name);
        // Starts each character with an empty list, so a complaint about one is not blamed on the
        // next.
        lines.clear();
        auto* controller = engine.Content().GetAsset<AnimatorController>(std::string("Animators/") + name);
        auto* model = engine.Content().GetAsset<Platform::ModelAsset>(std::string("Models/") + name);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(lines, std::vector<std::string>{}) << "loading logs nothing";

        // FindNode gives an index, so 0 is a valid node and a negative value means the path is not
        // in the model.
        for (const std::string& path : controller->NodePaths())
            EXPECT_GE(model->FindNode(path), 0) << "a track on '" << path << "', which the model lacks";

        Platform::GameObject& go = engine.CreateObject(name);
        auto& animator = go.AddComponent<Platform::Animator>();
        animator.SetController(controller);
        Platform::Pose pose;
        const auto& layers = controller->CompiledLayers();
        for (std::size_t l = 0; l < layers.size(); ++l) {
            // Gives the layer full weight so that its states count in the sampled pose. Layers
            // visited earlier keep their weight of 1.
            animator.SetLayerWeight(static_cast<int>(l), 1.0f);
            for (const auto& state : layers[l].states) {
                SCOPED_TRACE(state.name);
                EXPECT_FALSE(state.tracks.empty()) << "a state that leaves the character standing still";
                for (const float t : {0.0f, 0.3f, 0.5f, 0.97f, 1.6f}) {
                    animator.Play(state.name, static_cast<int>(l), t);
                    // Advances by zero time, so the pose is sampled at t itself and not a step
                    // later.
                    animator.Advance(0);
                    animator.SamplePose(pose);
                    // An empty pose would let the loop below pass without checking a single node.
                    ASSERT_FALSE(pose.Empty());
                    for (std::size_t i = 0; i < pose.Size(); ++i)
                        EXPECT_TRUE(Finite(pose.OffsetAt(i))) << pose.PathAt(i) << " at " << t;
                }
            }
        }
    }
    Platform::Log::SetCaptureSink(nullptr, nullptr);
    logged = nullptr;
}

}  // namespace
