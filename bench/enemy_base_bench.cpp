// The enemy root's own work, one frame per iteration, with every part of a template (health,
// defence, attacks, movement, animator with clip events, flash over two renderers, death burst,
// health bar) and no navigation, physics contacts or kill rewards around it:
//
//   BM_EnemyHits/N     N enemies, each hit once a frame (defence, health, bar, a restarted flash).
//                      Counter per_hit. Target: well under 1 us a hit at 300 enemies.
//   BM_EnemyIdleFrame/N  the same enemies without hits (counter per_enemy), the baseline to subtract.
//   BM_EnemyDeaths/N   N enemies killed in one frame, then frames until the last death clip has
//                      ended and every enemy is gone. Counter per_death (the whole sequence).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "characters/enemies/Enemy_Base.h"
#include "mechanics/AttackData.h"
#include "mechanics/HealthSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace {

// Describes enemies as JSON trees in memory, turns them into live objects through the engine's
// content library and times engine frames over them. The JSON helpers feed an animator asset and
// an enemy description; EnemyField registers the first, builds N copies of the second and keeps
// plain pointers to the results. Each benchmark makes its own field, so no enemy carries over from
// one to another. KillAll leaves a field empty, which is why the death benchmark needs a new one
// for each iteration.
nlohmann::json Ref(const char* object, const char* component) {
    return {{"object", object}, {"component", component}};
}

// A clip without events is passed json::array(), since a bare {} would become null instead of an
// empty list.
nlohmann::json Clip(const char* name, float length, bool loop, nlohmann::json events) {
    return {{"name", name}, {"length", length}, {"loop", loop}, {"events", std::move(events)}};
}

// The extra braces around param and mode make conditions an array holding one object; with one
// pair fewer it would be a plain object.
nlohmann::json Transition(const char* from, const char* to, const char* param, const char* mode) {
    return {{"from", from},         {"to", to},      {"conditions", {{{"param", param}, {"mode", mode}}}},
            {"hasExitTime", false}, {"duration", 0}, {"fixedDuration", true}};
}

// Enemies rest in the looping Idle state, and the single transition, from Any, enters Dead on the
// trigger of the same name. The Dead clip does not loop and carries the EndDeadEvent event.
void AddAnimator(Platform::Engine& engine) {
    const nlohmann::json asset = {
        {"type", "AnimatorController"},
        {"fields",
         {{"parameters",
           {{{"name", "MoveSpeed"}, {"type", "Float"}, {"default", 0}},
            {{"name", "AttackIndex"}, {"type", "Int"}, {"default", 0}},
            {{"name", "IsAttack"}, {"type", "Bool"}, {"default", false}},
            {{"name", "IsDead"}, {"type", "Bool"}, {"default", false}},
            {{"name", "Dead"}, {"type", "Trigger"}}}},
          {"layers",
           {{{"name", "Base"},
             {"weight", 1},
             {"defaultState", "Idle"},
             {"states",
              {{{"name", "Idle"}, {"clip", Clip("idle", 1.0f, true, nlohmann::json::array())}},
               {{"name", "Dead"},
                {"clip", Clip("dead", 0.5f, false, {{{"time", 0.9}, {"function", "EndDeadEvent"}}})}}}},
             {"transitions", {Transition("Any", "Dead", "Dead", "If")}}}}}}}};
    // EnemyObject names this asset as Animators/BenchEnemy, without the assets/ folder and the
    // .json ending, so the two strings have to change together.
    engine.Content().AddFile("assets/Animators/BenchEnemy.json", asset.dump());
}

// Enemies stand on a grid of 20 per row, one unit apart: index 45 lands at (5, 0, 2). The ids are
// the same for each index, and the Ref entries point at them, so renaming an id means renaming its
// references too. With health 1 << 30, losing the full 3 damage of every hit would still take
// about 357 million hits to kill.
nlohmann::json EnemyObject(int index) {
    const nlohmann::json renderer = {{"type", "MeshRenderer"}};
    return {
        {"name", "Enemy " + std::to_string(index)},
        {"id", "enemy"},
        {"position", {index % 20, 0, index / 20}},
        {"components",
         {{{"type", "CapsuleCollider"}},
          {{"type", "HealthSystem"}, {"fields", {{"currentHealth", 1 << 30}, {"maxHealth", 1 << 30}}}},
          {{"type", "DefenceSystem"}, {"fields", {{"defence", 1}, {"delayIgnoreDamage", 0}}}},
          {{"type", "AttackSystem"}},
          {{"type", "AI_MoveController"}},
          {{"type", "EnemyAnimatorController"},
           {"fields",
            {{"animator", Ref("model", "Animator")},
             {"animationsEventSender",
              Ref("model", "Characters.Enemies.Animations.EnemyAnimationsEventSender")}}}},
          {{"type", "FlashMeshRendererEffect"},
           {"fields",
            {{"meshesRenderers", {Ref("body", "MeshRenderer"), Ref("head", "MeshRenderer")}},
             {"flashBrightness", 3}}}},
          {{"type", "EnemyEffectsManager"},
           {"fields",
            {{"deadEffect", Ref("deadEffect", "Effect_Base")},
             {"flashMeshRendererEffect", Ref("enemy", "FlashMeshRendererEffect")}}}},
          {{"type", "Characters.Enemies.Enemy_Base"}, {"fields", {{"coinsToDrop", 5}}}}}},
        {"children",
         {{{"name", "Model"},
           {"id", "model"},
           {"components",
            {{{"type", "Animator"}, {"fields", {{"controller", {{"asset", "Animators/BenchEnemy"}}}}}},
             {{"type", "Characters.Enemies.Animations.EnemyAnimationsEventSender"}}}},
           {"children",
            {{{"name", "Body"}, {"id", "body"}, {"components", {renderer}}},
             {{"name", "Head"}, {"id", "head"}, {"components", {renderer}}}}}},
          {{"name", "Bar"}, {"id", "bar"}, {"components", {{{"type", "HealthBar"}}}}},
          {{"name", "DeadEffect"},
           {"id", "deadEffect"},
           {"components",
            {{{"type", "ParticleEffect"}, {"fields", {{"playOnAwake", false}}}},
             {{"type", "Effect_Base"}, {"fields", {{"effect", Ref("deadEffect", "ParticleEffect")}}}}}}}}}};
}

class EnemyField {
public:
    // The animator asset is registered before the loop because every enemy built there refers to
    // it.
    explicit EnemyField(int count) {
        engine.NewScene("bench");
        AddAnimator(engine);
        for (int i = 0; i < count; ++i) {
            std::string error;
            auto root = engine.Content().BuildObject(EnemyObject(i), "bench", error);
            // A description that fails to build gives a null root; it is logged and skipped, so a
            // null pointer never enters the list.
            if (!root) {
                Platform::Log::Error("enemy_base_bench: {}", error);
                continue;
            }
            // The component pointer is taken before the next line moves the root into the engine,
            // after which root is empty.
            enemies.push_back(root->GetComponent<Characters::Enemies::Enemy_Base>());
            engine.AddLiveTree(std::move(root), &engine.ActiveScene(), nullptr);
        }
        // Two frames run here so that the enemies' first-frame work stays out of the measured
        // loops.
        engine.RunFrames(2);
        hit.SetDamage(3);
    }

    // One AttackData serves all enemies and all frames. After KillAll the list is empty and this
    // does nothing.
    void HitAll() {
        for (Characters::Enemies::Enemy_Base* enemy : enemies)
            enemy->TakeDamage(hit);
    }
    // Health is set to zero directly instead of through TakeDamage, so the hit path is not part of
    // the cost per death. The list is cleared because the enemies are destroyed in later frames
    // and the pointers would dangle.
    void KillAll() {
        for (Characters::Enemies::Enemy_Base* enemy : enemies)
            enemy->Health()->SetCurrentHealth(0);
        enemies.clear();
    }

    // Declared first, so it is destroyed last, after the list of pointers into its objects.
    Platform::Engine engine;
    std::vector<Characters::Enemies::Enemy_Base*> enemies;
    Mechanics::Attack::AttackData hit;
};

void BM_EnemyHits(benchmark::State& state) {
    // Set before the field is built, so lower-level messages do not add to the timing while a
    // failed enemy build is still reported.
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    const int count = static_cast<int>(state.range(0));
    EnemyField field(count);
    for (auto _ : state) {
        field.HitAll();
        field.engine.Step();
    }
    // Seconds per hit, printed with an SI prefix (n, u).
    state.counters["per_hit"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyHits)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same field without hits: what the enemies cost a frame by themselves, to subtract.
void BM_EnemyIdleFrame(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    const int count = static_cast<int>(state.range(0));
    EnemyField field(count);
    for (auto _ : state)
        field.engine.Step();
    // kIsRate divides the total by the measured time and kInvert turns the result over: 1,000
    // frames of 300 enemies in 0.3 s give 1 us per enemy.
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyIdleFrame)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_EnemyDeaths(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the enemies and their two warm-up frames happens off the clock.
        state.PauseTiming();
        auto field = std::make_unique<EnemyField>(count);
        state.ResumeTiming();
        // Taken before KillAll, which empties the list. The Ref tests false once the object is
        // destroyed, where a plain pointer would be left dangling.
        const Platform::Ref<Platform::GameObject> last = &field->enemies.back()->gameObject();
        field->KillAll();
        // Ends as soon as the last enemy is gone, or after 120 frames if it never goes, so a death
        // that does not finish cannot hang the run.
        field->engine.RunUntil([&] { return !last; }, 120);
        state.PauseTiming();
        // Tearing down the engine is also kept off the clock.
        field.reset();
        state.ResumeTiming();
    }
    // Seconds per death, printed with an SI prefix (n, u, m).
    state.counters["per_death"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyDeaths)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
