#pragma once
// Stand-in for the talents manager until talents are built: the persistent manager in the first
// scene. It owns no catalogue and no talents yet, so every base value comes back unboosted; the
// hero already listens to its two change events.
#include "boosters/talents/BuffType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Boosters::Talents {

class Talent;

class TalentsManager : public Platform::Component {
    GA_COMPONENT(TalentsManager, Platform::Component)
public:
    /// The live TalentsManager; null before the first scene has woken it and after it is gone.
    static TalentsManager* Instance();

    /// `baseValue` plus every positive contribution of the owned talents of kind `buffType`.
    virtual float GetBoostedTalentValue(float baseValue, BuffType buffType) const;
    /// True when an owned talent has an entry of kind `buffType`.
    virtual bool IsHasTalent(BuffType buffType) const;

    /// The owned list changed (raised before OnAddedTalent).
    Platform::Event<TalentsManager> OnUsedTalentsUpdate{this};
    /// A talent was taken; the argument is its asset.
    Platform::Event<TalentsManager, Talent&> OnAddedTalent{this};

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Boosters::Talents
