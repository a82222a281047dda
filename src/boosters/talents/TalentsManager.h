#pragma once
// The talents manager: the one owner of the talent catalogue and of the player's owned talents. It
// draws the offer of the selection panel, records a pick (a new record at level 1, or one level more),
// keeps the owned list in the save store under "UsedTalents", announces changes, and answers the two
// questions gameplay asks: what a base value is worth with the owned talents, and whether an owned
// talent has a buff of some kind.
//
// One per game, in the first scene, pinned across scene loads; a second copy destroys its own scene
// object. Main thread only; events are raised inside the operation that causes them, in the order
// save, OnUsedTalentsUpdate, OnAddedTalent.
//
// The owned list lives in the save store. Queries come from every hit on the hero, every kill and every
// reload, so they read a copy the manager keeps of what it last read or wrote: the first query reads
// the store, and every save through the manager replaces the copy with the list it wrote. The manager
// is the only writer of the key while it lives. Text under the key that cannot be read counts as no
// list; the game data store keeps it under "UsedTalents.unreadable" before anything writes the key.
#include <optional>
#include <string_view>
#include <vector>

#include "boosters/talents/BuffType.h"
#include "boosters/talents/TalentData.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class SaveStore;
}

namespace Boosters::Talents {

class Talent;

class TalentsManager : public Platform::Component {
    GA_COMPONENT(TalentsManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<TalentsManager>& t);

    /// The save key of the owned list.
    static constexpr std::string_view nowUseTalentSaveKey = SaveKeys::UsedTalents;

    /// The live TalentsManager; null before the first scene has woken it and after it is gone.
    static TalentsManager* Instance();

    /// `count` talents drawn from the catalogue without repeats until it runs out, then from a refilled
    /// copy; the order is the draw's. Empty, with a warning, when the catalogue holds no talent or
    /// `count` is not positive. Draws from the engine's random source.
    std::vector<Talent*> GetRandomTalents(int count);
    /// The first catalogue asset whose key equals `key`; null when none does.
    Talent* GetTalent(std::string_view key) const;
    /// A copy of the owned list as stored; nullopt when there is none (or it cannot be read).
    std::optional<std::vector<TalentData>> GetNowUsedTalents() const;
    /// A copy of the first owned record whose Key equals `key`; nullopt when none does.
    std::optional<TalentData> GetTalentData(std::string_view key) const;
    /// GetTalentData without the copy: valid until the next save through the manager.
    const TalentData* FindTalentData(std::string_view key) const;

    /// Records a pick: the owned record of `talent`'s key gains a level, or a new record (level 1) is
    /// appended. Saves the list, raises OnUsedTalentsUpdate, then OnAddedTalent with `talent`.
    void AddTalentToPlayer(Talent& talent);
    /// Removes every owned record with `talent`'s key, saves the list and raises OnUsedTalentsUpdate.
    void RemoveTalentToPlayer(const Talent& talent);
    /// Empties the owned list (an absent one stays absent), saves it and raises OnUsedTalentsUpdate.
    void ClearTalentsToPlayer();

    /// `originalBaseValue` plus every positive contribution of the owned records for `buffType`, each
    /// computed on the unchanged base; zero and negative contributions are ignored. Reads no store.
    float GetBoostedTalentValue(float originalBaseValue, BuffType buffType) const;
    /// True when some owned record has an entry of kind `buffType`.
    bool IsHasTalent(BuffType buffType) const;

    /// The catalogue, in authored order (designer-set).
    const std::vector<Platform::Ref<Talent>>& AllTalents() const { return allTalents; }

    /// The owned list was saved (raised before OnAddedTalent).
    Platform::Event<TalentsManager> OnUsedTalentsUpdate{this};
    /// A talent was taken; the argument is its asset.
    Platform::Event<TalentsManager, Talent&> OnAddedTalent{this};

    std::vector<Platform::Ref<Talent>> allTalents;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The owned list as last read or written; read from the store on first use, and again when the
    /// engine's store is another one.
    const std::optional<std::vector<TalentData>>& UsedTalents() const;
    /// Writes `list` under the save key (JSON null for no list), keeps it as the copy queries read,
    /// then raises OnUsedTalentsUpdate.
    void SaveNowUsedTalents(const std::optional<std::vector<TalentData>>& list);

    mutable std::optional<std::vector<TalentData>> usedTalents;
    mutable bool usedTalentsRead = false;
    mutable const Platform::SaveStore* usedTalentsStore = nullptr;
};

}  // namespace Boosters::Talents
