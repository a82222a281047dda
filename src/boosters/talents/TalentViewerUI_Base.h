#pragma once
// The base of the talent cards: the talent a card shows, set from an asset or from an owned record.
#include "boosters/talents/Talent.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Boosters::Talents {
struct TalentData;
}

namespace Boosters::Talents::UI {

class TalentViewerUI_Base : public Platform::Component {
    GA_COMPONENT(TalentViewerUI_Base, Platform::Component)
public:
    /// Shows `talent` (an asset of the catalogue, which outlives the card).
    virtual void Init(Talent& talent);
    /// Shows the catalogue asset of the record's Key, looked up through the talents manager. A record
    /// whose asset is gone (or with no manager) shows no talent.
    virtual void Init(const TalentData& talentData);

    /// The talent shown; null before Init and for a record without an asset.
    Talent* GetTalent() const { return talent.Get(); }

protected:
    Platform::Ref<Talent> talent;
};

}  // namespace Boosters::Talents::UI
