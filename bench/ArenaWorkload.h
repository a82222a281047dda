#pragma once
// The arena workload: a fixed, game-like scene for measuring the engine as a whole (character capsules
// walking and shooting, many small bullet triggers, walls), built the way game code builds scenes:
// objects with components updated every frame, character movers, trigger volumes and static boxes,
// bullets copied from a template and destroyed through the engine at the end of the frame.
//
// Used by `gunarena bench arena` and by bench/arena_bench.cpp. Header-only because it must be shared
// by the app and a bench program that do not link each other; include it from one source file per
// program (it registers its component kinds).
//
// How the workload's frame maps onto the engine's. The engine runs, in each frame: starts, the fixed
// step (the physics step, then its trigger notifications), the frame updates in creation order, then
// the end-of-frame destruction. The workload's cycle "deliver overlaps, controller, hero, enemies,
// bullets, physics step, destruction" is the same cycle cut elsewhere: the physics step and delivery at
// the top of engine frame n+1 are the step and delivery that close workload frame n. The clock is read
// in the controller's update, the first update of every frame, right after delivery, as the workload
// says; consecutive reads cover everything the engine does in between.
//
// Random draws. One Platform::Random seeded with 1 (the engine's own) serves the run:
//   placement:   j = RangeInclusive(i, 1511)
//   countdown:   RangeInclusive(1, 60)
//   waypoint:    x = Range(-19.0f, 19.0f), then z = Range(-19.0f, 19.0f)
//   top-up shot: enemy = Range(0, E)
// so the run is the workload's, though not draw for draw the same numbers as another engine's source.
//
// A bullet made during a frame has its first update in the next frame, as every object in the engine.
#include <glm/glm.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace Arena {

struct Size {
    int enemies = 10;  ///< E, 1..1512
    int bullets = 50;  ///< B, the live-bullet budget
};

struct Result {
    Size size;
    int frames = 0;     ///< measured frames
    double meanUs = 0;  ///< mean frame duration, microseconds
    double p50Us = 0;   ///< nearest rank
    double p99Us = 0;
    double liveBulletsMean = 0;  ///< live bullets at frame start, before the top-up
    long long spawned = 0;
    long long removedWall = 0;
    long long removedHero = 0;
    long long removedLifetime = 0;
    long long escaped = 0;  ///< removed more than 0.5 past a wall's inner face (must be 0)
    double physicsStepsPerFrame = 0;
};

constexpr int kWarmupFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr int kCellCount = 1512;

// Layers: who touches whom is the collision matrix (bullets only meet walls and the hero).
constexpr int kHeroLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kBulletLayer = 10;
constexpr int kWallLayer = 11;
constexpr int kFloorLayer = 12;

enum class Cause { Wall, Hero, Lifetime };

class ArenaController;

class ArenaBullet : public Platform::Component {
    GA_COMPONENT(ArenaBullet, Platform::Component)
public:
    glm::vec3 perFrame{0.0f};
    ArenaController* controller = nullptr;  // lives for the whole run

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Update() override;

private:
    void Remove(Cause cause);
    int updates = 0;
    bool removed = false;
};

class ArenaHero : public Platform::Component {
    GA_COMPONENT(ArenaHero, Platform::Component)
public:
    Platform::CharacterMover* mover = nullptr;

protected:
    void Update() override {
        const float a = 0.8f * static_cast<float>(frame) / 60.0f;
        mover->Move(glm::vec3(-std::sin(a), 0.0f, std::cos(a)) * (4.0f / 60.0f));
        ++frame;
    }

private:
    int frame = 0;
};

class ArenaEnemy : public Platform::Component {
    GA_COMPONENT(ArenaEnemy, Platform::Component)
public:
    Platform::CharacterMover* mover = nullptr;
    ArenaController* controller = nullptr;
    glm::vec2 waypoint{0.0f};
    int countdown = 1;

protected:
    void Update() override;
};

class ArenaController : public Platform::Component {
    GA_COMPONENT(ArenaController, Platform::Component)
public:
    Size size;
    Platform::GameObject* bulletTemplate = nullptr;
    Platform::GameObject* hero = nullptr;
    std::vector<ArenaEnemy*> enemies;

    long long spawned = 0;
    long long removed[3] = {0, 0, 0};
    long long escaped = 0;
    std::vector<std::chrono::steady_clock::time_point> frameStarts;
    std::vector<int> liveAtStart;
    std::vector<long long> physicsStepsAtStart;

    long long Live() const { return spawned - removed[0] - removed[1] - removed[2]; }

    /// A shot from `from` toward the hero's current position; refused while the budget is full.
    void Fire(const glm::vec3& from) {
        if (Live() >= size.bullets)
            return;
        const glm::vec3 target = hero->transform().Position();
        glm::vec3 d(target.x - from.x, 0.0f, target.z - from.z);
        const float length = glm::length(d);
        d = length > 1e-6f ? d / length : glm::vec3(1, 0, 0);
        const glm::vec3 at = glm::vec3(from.x, 1.0f, from.z) + 0.6f * d;
        Platform::GameObject& shot = engine().Instantiate(*bulletTemplate, at, glm::quat(1, 0, 0, 0));
        auto* bullet = shot.GetComponent<ArenaBullet>();
        bullet->perFrame = d * (10.0f / 60.0f);
        bullet->controller = this;
        ++spawned;
    }

    void BulletRemoved(Cause cause, const glm::vec3& at) {
        ++removed[static_cast<int>(cause)];
        if (std::abs(at.x) > 20.5f || std::abs(at.z) > 20.5f)
            ++escaped;
    }

protected:
    void Update() override {
        frameStarts.push_back(std::chrono::steady_clock::now());
        physicsStepsAtStart.push_back(engine().GetSystem<Platform::PhysicsWorld>().StepCount());
        const long long live = Live();
        liveAtStart.push_back(static_cast<int>(live));
        if (live < size.bullets) {
            const long long topUp = std::min<long long>(size.bullets - live, std::max(1, size.bullets / 30));
            auto& rng = engine().random();
            for (long long i = 0; i < topUp; ++i)
                Fire(enemies[static_cast<std::size_t>(rng.Range(0, size.enemies))]->transform().Position());
        }
    }
};

inline void ArenaBullet::Update() {
    if (removed)
        return;
    if (++updates >= 180) {
        Remove(Cause::Lifetime);
        return;
    }
    transform().Translate(perFrame);
}

inline void ArenaBullet::OnTriggerEnter(Platform::Collider& other) {
    if (removed)
        return;
    const int layer = other.gameObject().Layer();
    if (layer == kWallLayer)
        Remove(Cause::Wall);
    else if (layer == kHeroLayer)
        Remove(Cause::Hero);
}

inline void ArenaBullet::Remove(Cause cause) {
    removed = true;
    controller->BulletRemoved(cause, transform().Position());
    engine().Destroy(gameObject());
}

inline void ArenaEnemy::Update() {
    const glm::vec3 p = transform().Position();
    glm::vec2 to = waypoint - glm::vec2(p.x, p.z);
    if (glm::length(to) < 0.5f) {
        auto& rng = engine().random();
        waypoint.x = rng.Range(-19.0f, 19.0f);
        waypoint.y = rng.Range(-19.0f, 19.0f);
        to = waypoint - glm::vec2(p.x, p.z);
    }
    const float length = glm::length(to);
    if (length > 1e-6f)
        mover->Move(glm::vec3(to.x, 0.0f, to.y) * ((3.0f / 60.0f) / length));
    if (--countdown == 0) {
        countdown += 60;
        controller->Fire(transform().Position());
    }
}

GA_REGISTER_COMPONENT(ArenaBullet)
GA_REGISTER_COMPONENT(ArenaHero)
GA_REGISTER_COMPONENT(ArenaEnemy)
GA_REGISTER_COMPONENT(ArenaController)

/// One run of one size: the scene, built at construction, and its frames.
class ArenaWorkload {
public:
    explicit ArenaWorkload(Size s) : size(s), engine(Settings()) {
        engine.NewScene("arena");
        engine.random().Seed(1);
        auto& physics = engine.GetSystem<Platform::PhysicsWorld>();
        // The workload's matrix is the whole truth for its layers: the project file's "physics.ignore"
        // names the game's layers, whose numbers these share (its Enemy/Coin pair would make bullets
        // pass through walls).
        for (int a : {kHeroLayer, kEnemyLayer, kBulletLayer, kWallLayer, kFloorLayer})
            for (int b : {kHeroLayer, kEnemyLayer, kBulletLayer, kWallLayer, kFloorLayer})
                physics.IgnoreLayerCollision(a, b, false);
        physics.IgnoreLayerCollision(kBulletLayer, kBulletLayer);
        physics.IgnoreLayerCollision(kBulletLayer, kEnemyLayer);
        physics.IgnoreLayerCollision(kBulletLayer, kFloorLayer);

        // The controller is made first so that its update is the first of every frame.
        controller = &engine.CreateObject("controller").AddComponent<ArenaController>();
        controller->size = size;

        Box("floor", {0, -0.5f, 0}, {20, 0.5f, 20}, kFloorLayer);
        Box("wall", {20.5f, 1, 0}, {0.5f, 1, 21}, kWallLayer);
        Box("wall", {-20.5f, 1, 0}, {0.5f, 1, 21}, kWallLayer);
        Box("wall", {0, 1, 20.5f}, {20, 1, 0.5f}, kWallLayer);
        Box("wall", {0, 1, -20.5f}, {20, 1, 0.5f}, kWallLayer);

        Platform::GameObject& hero = Capsule("hero", {5, 1, 0}, kHeroLayer);
        hero.AddComponent<ArenaHero>().mover = hero.GetComponent<Platform::CharacterMover>();
        controller->hero = &hero;

        std::vector<glm::ivec2> cells;
        for (int x = -19; x <= 19; ++x)
            for (int z = -19; z <= 19; ++z)
                if (static_cast<float>((x - 5) * (x - 5) + z * z) > 2.25f)
                    cells.emplace_back(x, z);
        auto& rng = engine.random();
        const int count = std::clamp(size.enemies, 1, kCellCount);
        for (int i = 0; i < count; ++i)
            std::swap(cells[static_cast<std::size_t>(i)],
                      cells[static_cast<std::size_t>(rng.RangeInclusive(i, kCellCount - 1))]);
        for (int i = 0; i < count; ++i) {
            const glm::ivec2 c = cells[static_cast<std::size_t>(i)];
            Platform::GameObject& go =
                Capsule("enemy", {static_cast<float>(c.x), 1, static_cast<float>(c.y)}, kEnemyLayer);
            auto& enemy = go.AddComponent<ArenaEnemy>();
            enemy.mover = go.GetComponent<Platform::CharacterMover>();
            enemy.controller = controller;
            controller->enemies.push_back(&enemy);
        }
        for (ArenaEnemy* enemy : controller->enemies) {
            enemy->countdown = rng.RangeInclusive(1, 60);
            enemy->waypoint.x = rng.Range(-19.0f, 19.0f);
            enemy->waypoint.y = rng.Range(-19.0f, 19.0f);
        }

        auto bullet = std::make_unique<Platform::GameObject>(engine, "bullet");
        bullet->SetLayer(kBulletLayer);
        auto& sphere = bullet->AddComponent<Platform::SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetIsTrigger(true);
        bullet->AddComponent<ArenaBullet>();
        controller->bulletTemplate = bullet.get();
        engine.Content().AddTemplate(std::move(bullet));

        const std::size_t reads = kWarmupFrames + kMeasuredFrames + 1;
        controller->frameStarts.reserve(reads);
        controller->liveAtStart.reserve(reads);
        controller->physicsStepsAtStart.reserve(reads);
    }

    Platform::Engine& Engine() { return engine; }
    ArenaController& Controller() { return *controller; }

    /// Runs the warm-up and the measured frames, then one more frame start to close the last one.
    Result Run() {
        engine.RunFrames(kWarmupFrames + kMeasuredFrames + 1);
        return Measure();
    }

    Result Measure() const {
        Result r;
        r.size = size;
        r.frames = kMeasuredFrames;
        const auto& starts = controller->frameStarts;
        std::vector<double> us;
        double live = 0;
        for (int n = kWarmupFrames;
             n < kWarmupFrames + kMeasuredFrames && n + 1 < static_cast<int>(starts.size()); ++n) {
            us.push_back(std::chrono::duration<double, std::micro>(starts[static_cast<std::size_t>(n) + 1] -
                                                                   starts[static_cast<std::size_t>(n)])
                             .count());
            live += controller->liveAtStart[static_cast<std::size_t>(n)];
        }
        if (us.empty())
            return r;
        double sum = 0;
        for (double u : us)
            sum += u;
        r.meanUs = sum / static_cast<double>(us.size());
        r.liveBulletsMean = live / static_cast<double>(us.size());
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        auto rank = [&](double q) {
            const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
            return sorted[std::min(i, sorted.size() - 1)];
        };
        r.p50Us = rank(0.50);
        r.p99Us = rank(0.99);
        r.spawned = controller->spawned;
        r.removedWall = controller->removed[static_cast<int>(Cause::Wall)];
        r.removedHero = controller->removed[static_cast<int>(Cause::Hero)];
        r.removedLifetime = controller->removed[static_cast<int>(Cause::Lifetime)];
        r.escaped = controller->escaped;
        const auto& steps = controller->physicsStepsAtStart;
        const std::size_t last =
            std::min(steps.size() - 1, static_cast<std::size_t>(kWarmupFrames + kMeasuredFrames));
        r.physicsStepsPerFrame = static_cast<double>(steps[last] - steps[kWarmupFrames]) /
                                 static_cast<double>(last - static_cast<std::size_t>(kWarmupFrames));
        return r;
    }

private:
    static Platform::EngineSettings Settings() {
        Platform::EngineSettings s;
        s.seed = 1;
        s.realClock = false;
        s.frameSeconds = 1.0f / 60.0f;
        return s;
    }

    void Box(const char* name, const glm::vec3& center, const glm::vec3& half, int layer) {
        Platform::GameObject& go = engine.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(center);
        go.AddComponent<Platform::BoxCollider>().SetSize(2.0f * half);
    }

    Platform::GameObject& Capsule(const char* name, const glm::vec3& at, int layer) {
        Platform::GameObject& go = engine.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        auto& mover = go.AddComponent<Platform::CharacterMover>();
        mover.SetRadius(0.4f);
        mover.SetHeight(1.8f);
        return go;
    }

    Size size;
    Platform::Engine engine;
    ArenaController* controller = nullptr;
};

}  // namespace Arena
