#include "mechanics/ComboAttacks.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Mechanics::Attack {

void ComboAttacks::Describe(Platform::TypeBuilder<ComboAttacks>& t) {
    t.Field("comboAttackMode", &ComboAttacks::comboAttackMode);
    t.Field("attacks", &ComboAttacks::attacks);
    t.Operation("Init", &ComboAttacks::Init);
}

void ComboAttacks::Awake() {
    for (const auto& ref : attacks) {
        if (Attack_Base* attack = ref.Get()) {
            const auto id = attack->OnFinishtAttack.Subscribe(
                [this](Attack_Base& sender, const AttackData*) { Attack_OnFinishtAttack(sender); });
            subscriptions.push_back({ref, id});
        }
    }
}

void ComboAttacks::OnDestroy() {
    for (const auto& s : subscriptions) {
        if (Attack_Base* attack = s.attack.Get())
            attack->OnFinishtAttack.Unsubscribe(s.id);
    }
    subscriptions.clear();
}

void ComboAttacks::Init() {
    if (comboAttackMode == ComboAttackMode::Random) {
        // An empty entry that is drawn uses up its draw, so a list with holes may queue fewer attacks.
        std::vector<Platform::Ref<Attack_Base>> pool = attacks;
        Platform::Random& random = engine().random();
        for (std::size_t draw = 0; draw < attacks.size() && !pool.empty(); ++draw) {
            const auto index = static_cast<std::ptrdiff_t>(random.Below(pool.size()));
            if (pool[static_cast<std::size_t>(index)].Get() == nullptr)
                continue;
            sequenceAttacks.push_back(pool[static_cast<std::size_t>(index)]);
            pool.erase(pool.begin() + index);
        }
    } else {
        sequenceAttacks.insert(sequenceAttacks.end(), attacks.begin(), attacks.end());
    }
    isUsed = true;
    if (sequenceAttacks.empty()) {
        Platform::Log::Error("ComboAttacks on '{}' has no attacks to run", gameObject().Name());
        return;
    }
    SetNowAttack(sequenceAttacks.front().Get());
}

void ComboAttacks::SetNowAttack(Attack_Base* attack) {
    if (attack == nullptr) {
        Platform::Log::Error("attack == null!");
        return;
    }
    nowAttack = attack;
    OnChangeNowAttack.Raise(attack);
}

void ComboAttacks::Attack_OnFinishtAttack(Attack_Base& attack) {
    // Only the attack that is due can end it. A shot ends itself once it has fired, and the enemy
    // ends it again when its attack clip is over; that late report would end the next attack, or the
    // next pass, before it ran.
    if (&attack != nowAttack.Get())
        return;
    const auto it = std::find_if(sequenceAttacks.begin(), sequenceAttacks.end(),
                                 [&](const Platform::Ref<Attack_Base>& a) { return a.Get() == &attack; });
    if (it != sequenceAttacks.end())
        sequenceAttacks.erase(it);
    if (!sequenceAttacks.empty()) {
        SetNowAttack(sequenceAttacks.front().Get());
        return;
    }
    OnFinishCombo.Raise();
    isUsed = false;
}

GA_REGISTER_COMPONENT(ComboAttacks)

}  // namespace Mechanics::Attack
