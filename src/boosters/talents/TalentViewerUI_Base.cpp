/*
 * Keeps the reference to the talent a card shows and resolves a saved record to its catalogue
 * asset.
 */
#include "boosters/talents/TalentViewerUI_Base.h"

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentData.h"
#include "boosters/talents/TalentsManager.h"

namespace Boosters::Talents::UI {

void TalentViewerUI_Base::Init(Talent& shown) {
    talent = &shown;
}

void TalentViewerUI_Base::Init(const TalentData& talentData) {
    const TalentsManager* manager = TalentsManager::Instance();
    if (Talent* asset = manager != nullptr ? manager->GetTalent(talentData.Key) : nullptr) {
        // This call is virtual, so a derived card draws its widgets for a record without
        // overriding this overload.
        Init(*asset);
        return;
    }
    // Clearing matters on a reused card, which would otherwise go on reporting its previous
    // talent.
    talent.Reset();
}

GA_REGISTER_ABSTRACT_COMPONENT(TalentViewerUI_Base)

}  // namespace Boosters::Talents::UI
