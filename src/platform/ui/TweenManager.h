#pragma once
// Owns and advances every tween of one engine; the UI system steps it once per frame after the
// components' updates and routines. Tween and Sequence handles reach it through the current
// engine. Callbacks run inside Advance and may make, kill or complete any tween, this one included,
// and destroy what tweens drive: records are only freed at the end of Advance.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

class Engine;
class Object;
struct TweenRecord;

class TweenManager {
public:
    enum class Placement { Append, Join, Insert };

    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager of the current engine's UI system; nullptr when there is none.
    static TweenManager* Current();

    /// Takes a new record and returns its id.
    std::uint64_t Add(std::unique_ptr<TweenRecord> record);
    /// A live record (top-level or nested) by id; nullptr once it completed or was killed.
    TweenRecord* Find(std::uint64_t id) const;

    /// One frame: scaled tweens advance by `scaledSeconds`, unscaled ones by `unscaledSeconds`.
    void Advance(float scaledSeconds, float unscaledSeconds);

    void Kill(std::uint64_t id, bool complete);
    void Complete(std::uint64_t id);
    /// Kills (or completes) the top-level tweens that drive `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    void KillAll();
    /// Tweens and sequences that are active now, not counting those inside sequences.
    std::size_t ActiveCount() const;

    /// Moves a fresh tween onto a sequence's timeline; false (and a log line) when it cannot.
    bool AddToSequence(std::uint64_t sequence, std::uint64_t tween, Placement placement, float atSeconds);
    bool AddCallbackToSequence(std::uint64_t sequence, std::function<void()> callback, Placement placement,
                               float atSeconds);
    bool AddIntervalToSequence(std::uint64_t sequence, float seconds);

private:
    TweenRecord* EditableSequence(std::uint64_t id, const char* what) const;
    void Step(TweenRecord& record, double seconds);
    void Finish(TweenRecord& record);
    void KillRecord(TweenRecord& record);
    void Forget(TweenRecord& record);

    Engine& engine;
    std::vector<std::unique_ptr<TweenRecord>> records;  // top level, creation order; null or killed: to free
    std::unordered_map<std::uint64_t, TweenRecord*> byId;
    std::uint64_t lastId = 0;
    int advancing = 0;
};

}  // namespace Platform
