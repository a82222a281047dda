#pragma once
// The owned-talents viewer of the pause panel: the owned talents as small cards, on pages of at most
// maxCardTalentInPage cards, with one dot button per page (the page shown has its dot at full
// opacity, the others at half). Cards and dots are pooled: those already under their containers when
// the viewer wakes, and copies of the templates made when more are needed; none is ever destroyed.
// Init (called by the pause panel each time it opens) rebuilds the pages from the save store.
#include <utility>
#include <vector>

#include "boosters/talents/TalentData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Button_Base.h"

namespace Platform {
class GameObject;
}

namespace Boosters::Talents::UI {

class TalentSmallCardViewerUI;

/// A page dot as the layout has one: a plain button whose click the viewer listens to.
class ViewerPageDot : public ::UI::Button_Base<> {
    GA_COMPONENT(ViewerPageDot, ::UI::Button_Base<>)
};

class ViewerUsedTalents : public Platform::Component {
    GA_COMPONENT(ViewerUsedTalents, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<ViewerUsedTalents>& t);

    /// Hides every card and dot, then lays the owned list out on pages and shows the first one.
    /// With no owned talent nothing is shown.
    void Init();

    /// How many pages the last Init made.
    int CountPages() const { return static_cast<int>(pages.size()); }
    /// The dot of page `index` (from 0); null outside the pages.
    ::UI::Button_Base<>* PageDot(int index) const;

    Platform::Ref<Platform::GameObject> parentTalentsViewerTransform;
    Platform::Ref<TalentSmallCardViewerUI> smallCardTemplate;
    /// Cards on one page, 1..10.
    int maxCardTalentInPage = 8;
    Platform::Ref<Platform::GameObject> parentPagesDotsTransform;
    Platform::Ref<::UI::Button_Base<>> dotTemplate;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Dot = ::UI::Button_Base<>;

    void AddDotToPool(Dot& dot);
    Dot* TakeDot();
    TalentSmallCardViewerUI* TakeCard();
    void ShowPage(Dot& dot);
    void HideAllCards();
    void OnDotClick(Dot& dot);

    std::vector<Platform::Ref<TalentSmallCardViewerUI>> allSmallCardTalents;
    std::vector<std::pair<Platform::Ref<Dot>, Platform::SubscriptionId>> allPagesDots;
    Platform::Ref<Dot> nowSelectDotButton;
    /// Each page's dot and records, in the order the pages were made.
    std::vector<std::pair<Platform::Ref<Dot>, std::vector<TalentData>>> pages;
};

}  // namespace Boosters::Talents::UI
