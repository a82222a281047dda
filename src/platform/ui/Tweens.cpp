/*
 * Builds records that describe how one value changes over time and hands them to the engine's
 * TweenManager, which owns them from then on. Each verb wraps a getter and a setter for one widget
 * value and passes them to Make, which checks the duration and returns a Tween handle. A record's
 * capture has to run before its apply, because apply blends from the value that capture stored.
 * Kill and IsTweening work the other way round: they ask the current manager about a target object
 * and create nothing.
 */
#include "platform/ui/Tweens.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/TweenRecord.h"
#include "platform/ui/UiSystem.h"

namespace Platform::Tweens {

namespace {

// Infinity would pass the >= 0 test, so finiteness is checked as well. Given -1, NaN or infinity,
// the result is 0 and a log line.
float CheckedSeconds(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0)
        return seconds;
    Log::Warning("tween duration {} is not a non-negative number of seconds; using 0", seconds);
    return 0.0f;
}

// The UiSystem is made on first use, so starting a tween may be what creates it.
TweenManager& ManagerOf(Engine& engine) {
    return engine.GetSystem<UiSystem>().Tweening();
}

// A tween from whatever `get` reads when it starts to `end`. `get` and `set` are only called while
// `target` is alive, so they may hold plain pointers to it.
template <typename V, typename Get, typename Set>
Tween Make(Engine& engine, Object* target, Get get, Set set, V end, float seconds) {
    auto record = std::make_unique<TweenRecord>();
    // Both lambdas share this start value: capture writes it when the tween starts and apply reads
    // it on each step. It lives on the heap because it has to outlast this call.
    auto from = std::make_shared<V>();
    record->duration = CheckedSeconds(seconds);
    if (target != nullptr) {
        record->target = Ref<Object>(target);
        // Once the target is destroyed its Ref reads as null, just like a tween made without one.
        // This flag keeps the two cases apart.
        record->hasTarget = true;
    }
    record->capture = [from, get] { *from = get(); };
    // Linear blend, with no clamp on k: from 2 to 10, k = 0.25 gives 4 and k = 1.1 gives 10.8, so
    // an ease that overshoots carries through to the setter.
    record->apply = [from, set, end](float k) { set(*from + (end - *from) * k); };
    return Tween(ManagerOf(engine).Add(std::move(record)));
}

}  // namespace

// The three transform verbs register the game object as target, while the widget verbs below
// register the component itself. Pass the matching one to Kill or IsTweening.
Tween DOMove(Transform& transform, const glm::vec3& end, float seconds) {
    Transform* t = &transform;
    return Make(
        t->gameObject().engine(), &t->gameObject(), [t] { return t->Position(); },
        [t](const glm::vec3& v) { t->SetPosition(v); }, end, seconds);
}

Tween DOLocalMove(Transform& transform, const glm::vec3& end, float seconds) {
    Transform* t = &transform;
    return Make(
        t->gameObject().engine(), &t->gameObject(), [t] { return t->LocalPosition(); },
        [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, seconds);
}

Tween DOScale(Transform& transform, const glm::vec3& end, float seconds) {
    Transform* t = &transform;
    return Make(
        t->gameObject().engine(), &t->gameObject(), [t] { return t->LocalScale(); },
        [t](const glm::vec3& v) { t->SetLocalScale(v); }, end, seconds);
}

Tween DOScale(Transform& transform, float end, float seconds) {
    return DOScale(transform, glm::vec3(end), seconds);
}

Tween DOAnchorPos(RectTransform& rect, glm::vec2 end, float seconds) {
    RectTransform* r = &rect;
    return Make(
        r->engine(), r, [r] { return r->AnchoredPosition(); },
        [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, end, seconds);
}

Tween DOAnchorPosX(RectTransform& rect, float end, float seconds) {
    RectTransform* r = &rect;
    return Make(
        r->engine(), r, [r] { return r->AnchoredPosition().x; },
        [r](float x) {
            // The other axis is read afresh on each step instead of being captured at the start,
            // so an X tween and a Y tween can run on one rect together.
            r->SetAnchoredPosition({x, r->AnchoredPosition().y});
        },
        end, seconds);
}

Tween DOAnchorPosY(RectTransform& rect, float end, float seconds) {
    RectTransform* r = &rect;
    return Make(
        r->engine(), r, [r] { return r->AnchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->AnchoredPosition().x, y});
        },
        end, seconds);
}

Tween DOSizeDelta(RectTransform& rect, glm::vec2 end, float seconds) {
    RectTransform* r = &rect;
    return Make(
        r->engine(), r, [r] { return r->SizeDelta(); }, [r](glm::vec2 v) { r->SetSizeDelta(v); }, end,
        seconds);
}

Tween DOFillAmount(Image& image, float end, float seconds) {
    Image* i = &image;
    return Make(
        i->engine(), i, [i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, seconds);
}

Tween DOValue(Slider& slider, float end, float seconds) {
    Slider* s = &slider;
    return Make(
        s->engine(), s, [s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, end, seconds);
}

Tween DOFade(Graphic& graphic, float end, float seconds) {
    Graphic* g = &graphic;
    return Make(
        g->engine(), g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, seconds);
}

Tween DOColor(Graphic& graphic, const glm::vec4& end, float seconds) {
    Graphic* g = &graphic;
    return Make(
        g->engine(), g, [g] { return g->Color(); }, [g](const glm::vec4& c) { g->SetColor(c); }, end,
        seconds);
}

Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float end,
         float seconds) {
    // Calling an empty std::function throws, and that would happen later inside the manager's
    // update, so it is refused here with an empty Tween.
    if (!getter || !setter) {
        Log::Warning("Tweens::To needs a getter and a setter; no tween made");
        return Tween();
    }
    // There is no widget to take the engine from, and `target` may be null, so the current engine
    // is used.
    return Make(Engine::Current(), target, std::move(getter), std::move(setter), end, seconds);
}

// A sequence is a record like any other, marked by isSequence. It has no target, capture or apply
// of its own at this point.
Sequence NewSequence() {
    auto record = std::make_unique<TweenRecord>();
    record->isSequence = true;
    record->ease = Ease::Linear;
    return Sequence(ManagerOf(Engine::Current()).Add(std::move(record)));
}

// With no current manager there can be no tweens, so the answer is 0 and no manager is made just
// to be asked.
int Kill(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m != nullptr ? m->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const Object& target) {
    const TweenManager* m = TweenManager::Current();
    return m != nullptr && m->IsTweening(target);
}

}  // namespace Platform::Tweens
