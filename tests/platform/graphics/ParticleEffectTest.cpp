// Particle effects headless: when they play, and where their particles are while they do.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"

namespace {

using Platform::Engine;
using Platform::ParticleEffect;

// Puts one effect on an object away from the world origin, so particles placed without regard to
// the object would be noticed. The duration of 0.5 s is 30 frames.
class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("test");
        auto& go = engine.CreateObject("Blast");
        go.transform().SetPosition({2, 1, 3});
        effect = &go.AddComponent<ParticleEffect>();
        effect->SetDuration(0.5f);
    }
    Engine engine;  // 1/60 s per frame
    // A plain pointer to a component that lives in the engine's scene; the fixture does not delete
    // it.
    ParticleEffect* effect = nullptr;
};

TEST_F(ParticleEffectTest, APlayedEffectLastsItsDurationInScaledTime) {
    EXPECT_FALSE(effect->IsPlaying());
    // A negative age marks an effect that has not been played, which keeps it apart from age 0 at
    // the moment of playing.
    EXPECT_LT(effect->Age(), 0);
    ASSERT_TRUE(effect->CallOperation("Play"));  // as an animation event or a delayed call plays it
    EXPECT_TRUE(effect->IsPlaying());
    // 15 frames use 0.25 s, the 100 frames at scale 0 add nothing, and 16 more make 31 frames or
    // about 0.517 s. One frame beyond the exact 30 keeps rounding from deciding the result.
    engine.RunFrames(15);
    engine.time().timeScale = 0;
    engine.RunFrames(100);
    EXPECT_TRUE(effect->IsPlaying()) << "a paused game freezes its effects";
    engine.time().timeScale = 1;
    engine.RunFrames(16);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying()) << "playing again restarts";
    // The play by name and the direct call both count.
    EXPECT_EQ(2, effect->PlayCount());
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(ParticleEffectTest, ParticlesStartAtTheObjectSpreadWithinTheirReachAndFade) {
    const glm::vec3 origin{2, 1, 3};
    for (auto kind : {ParticleEffect::Kind::Burst, ParticleEffect::Kind::Sparks, ParticleEffect::Kind::Smoke,
                      ParticleEffect::Kind::Flash, ParticleEffect::Kind::Ring}) {
        const std::string name = std::to_string(static_cast<int>(kind));
        effect->SetKind(kind);
        effect->Play();
        // Sampled before a frame has run, so it holds the starting place and the full alpha that
        // the later samples are compared with.
        ParticleEffect::Particle first;
        ASSERT_TRUE(effect->Sample(0, first)) << name;
        EXPECT_LT(glm::distance(origin, first.position), 1e-4f) << name;

        // 20 frames are 0.33 s, still inside the 0.5 s. The second 20 below bring it to 0.67 s,
        // past the end.
        engine.RunFrames(20);
        float farthest = 0;
        for (int i = 0; i < effect->ParticleCount(); ++i) {
            ParticleEffect::Particle p;
            ASSERT_TRUE(effect->Sample(i, p)) << name << " particle " << i;
            farthest = std::max(farthest, glm::distance(origin, p.position));
            // Speed 3 for half a second, sparks twice as fast.
            EXPECT_LE(glm::distance(origin, p.position), 3 * 2 * 0.5f + 1e-3f) << name;
            EXPECT_LT(p.color.a, first.color.a) << name;
            EXPECT_GT(p.size, 0) << name;
        }
        // A flash may stay where it is. Of the other kinds at least one particle must have moved
        // clearly away, otherwise the upper bound alone would pass for particles that never move.
        if (kind != ParticleEffect::Kind::Flash) {
            EXPECT_GT(farthest, 0.2f) << name;
        }
        ParticleEffect::Particle outOfRange;
        // Valid indices end at ParticleCount() - 1, so this is the first one past the end.
        EXPECT_FALSE(effect->Sample(effect->ParticleCount(), outOfRange)) << name;
        engine.RunFrames(20);
        EXPECT_FALSE(effect->Sample(0, outOfRange)) << name << ": no particles once it is over";
    }
}

TEST_F(ParticleEffectTest, ALoopingEffectKeepsEmittingStaggeredParticlesUntilStopped) {
    effect->SetLoop(true);
    effect->Play();
    ParticleEffect::Particle p;
    EXPECT_TRUE(effect->Sample(0, p));
    EXPECT_FALSE(effect->Sample(effect->ParticleCount() - 1, p)) << "the last particle is emitted later";
    // 10 s is twenty times the duration, so only looping can keep it playing. By then the
    // staggered start is over and every index has a live particle.
    engine.RunFrames(600);
    EXPECT_TRUE(effect->IsPlaying());
    int alive = 0;
    for (int i = 0; i < effect->ParticleCount(); ++i)
        alive += effect->Sample(i, p) ? 1 : 0;
    EXPECT_EQ(effect->ParticleCount(), alive);
    effect->Stop();
    EXPECT_FALSE(effect->Sample(0, p));
}

}  // namespace
