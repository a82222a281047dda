/*
 * Splits the owned talents into pages and shows one page at a time as small cards, with a dot
 * button for each page. Awake pools the cards and dots already in the layout, and Init then builds
 * the pages, each pairing a dot with its records. A click on a dot goes through OnDotClick to
 * ShowPage, which refills the cards from that page's records. In both pools an inactive game
 * object means free, so hiding an object is what returns it to its pool. Awake has to run before
 * Init, because it bounds the page size that Init divides by.
 */
#include "boosters/talents/ViewerUsedTalents.h"

#include <algorithm>
#include <optional>

#include "boosters/talents/TalentSmallCardViewerUI.h"
#include "boosters/talents/TalentsManager.h"
#include "flow/Renderer_Utilites.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace Boosters::Talents::UI {

namespace {
constexpr float SelectedDotAlpha = 1.0f;
constexpr float OtherDotAlpha = 0.5f;
}  // namespace

void ViewerUsedTalents::Describe(Platform::TypeBuilder<ViewerUsedTalents>& t) {
    t.Field("parentTalentsViewerTransform", &ViewerUsedTalents::parentTalentsViewerTransform);
    t.Field("smallCardTemplate", &ViewerUsedTalents::smallCardTemplate);
    t.Field("maxCardTalentInPage", &ViewerUsedTalents::maxCardTalentInPage);
    t.Field("parentPagesDotsTransform", &ViewerUsedTalents::parentPagesDotsTransform);
    t.Field("dotTemplate", &ViewerUsedTalents::dotTemplate);
    t.Operation("Init", &ViewerUsedTalents::Init);
}

// Children without the expected component are neither pooled nor hidden. Pooled ones start
// inactive, which marks them free for TakeCard and TakeDot.
void ViewerUsedTalents::Awake() {
    if (maxCardTalentInPage < 1 || maxCardTalentInPage > 10) {
        Platform::Log::Warning("ViewerUsedTalents '{}': maxCardTalentInPage {} is outside 1..10; using 8",
                               gameObject().Name(), maxCardTalentInPage);
        // A page size of zero would make the modulo in Init divide by zero, so an out-of-range
        // value is replaced here before it is used.
        maxCardTalentInPage = 8;
    }
    if (Platform::GameObject* cards = parentTalentsViewerTransform.Get()) {
        for (const auto& child : cards->Children()) {
            if (auto* card = child->GetComponent<TalentSmallCardViewerUI>()) {
                child->SetActive(false);
                allSmallCardTalents.emplace_back(card);
            }
        }
    }
    if (Platform::GameObject* dots = parentPagesDotsTransform.Get()) {
        for (const auto& child : dots->Children()) {
            if (auto* dot = child->GetComponent<Dot>()) {
                child->SetActive(false);
                AddDotToPool(*dot);
            }
        }
    }
}

// The click handlers capture this viewer, so they must be removed before it goes away. Dots that
// are already gone yield null and are skipped.
void ViewerUsedTalents::OnDestroy() {
    for (const auto& [dot, id] : allPagesDots)
        if (Dot* live = dot.Get())
            live->UnsubscribeOnClick(id);
    allPagesDots.clear();
}

// Stores the subscription id beside the dot, since OnDestroy needs both to unsubscribe. Add a dot
// once only, or one click would run the handler twice.
void ViewerUsedTalents::AddDotToPool(Dot& dot) {
    const Platform::SubscriptionId id = dot.SubscribeOnClick([this](Dot& clicked) { OnDotClick(clicked); });
    allPagesDots.emplace_back(&dot, id);
}

// Everything is hidden and cleared first, so a rebuild reuses the pooled dots from the front and
// an empty list or a null manager leaves the viewer blank.
void ViewerUsedTalents::Init() {
    HideAllCards();
    nowSelectDotButton.Reset();
    pages.clear();
    for (const auto& [dot, id] : allPagesDots)
        if (Dot* live = dot.Get())
            live->gameObject().SetActive(false);

    const TalentsManager* manager = TalentsManager::Instance();
    const std::optional<std::vector<TalentData>> owned =
        manager != nullptr ? manager->GetNowUsedTalents() : std::nullopt;
    if (!owned || owned->empty())
        return;
    const auto perPage = static_cast<std::size_t>(maxCardTalentInPage);
    for (std::size_t i = 0; i < owned->size(); ++i) {
        // A new page opens at each multiple of the page size. With 10 talents and 8 per page, i =
        // 0 and i = 8 take a dot, giving pages of 8 and 2 records.
        if (i % perPage == 0) {
            Dot* dot = TakeDot();
            // Without a dot there is no way to reach a further page, so the layout ends here and
            // keeps the pages already made.
            if (dot == nullptr)
                break;
            pages.emplace_back(dot, std::vector<TalentData>{});
        }
        pages.back().second.push_back((*owned)[i]);
    }
    if (Dot* first = pages.empty() ? nullptr : pages.front().first.Get())
        ShowPage(*first);
}

// Returns a dot that is already active, so the next call cannot hand out the same one. The pool is
// searched first, then the template is copied; null means neither worked.
ViewerUsedTalents::Dot* ViewerUsedTalents::TakeDot() {
    for (const auto& [dot, id] : allPagesDots) {
        Dot* live = dot.Get();
        if (live != nullptr && !live->gameObject().ActiveSelf()) {
            live->gameObject().SetActive(true);
            return live;
        }
    }
    const Dot* original = dotTemplate.Get();
    Platform::GameObject* parent = parentPagesDotsTransform.Get();
    if (original == nullptr || parent == nullptr) {
        Platform::Log::Warning(
            "ViewerUsedTalents '{}' needs dotTemplate and parentPagesDotsTransform for "
            "another page; the owned talents beyond are not shown",
            gameObject().Name());
        return nullptr;
    }
    Platform::GameObject& copy = engine().Instantiate(original->gameObject(), parent);
    Dot* dot = copy.GetComponent<Dot>();
    if (dot == nullptr) {
        Platform::Log::Error("ViewerUsedTalents '{}': the copy of dotTemplate has no dot button",
                             gameObject().Name());
        engine().Destroy(copy);
        return nullptr;
    }
    copy.SetActive(false);
    AddDotToPool(*dot);
    copy.SetActive(true);
    return dot;
}

// Unlike TakeDot, this returns the card still inactive. The caller must activate it before asking
// for another, or the same card comes back again.
TalentSmallCardViewerUI* ViewerUsedTalents::TakeCard() {
    for (const auto& card : allSmallCardTalents) {
        TalentSmallCardViewerUI* live = card.Get();
        if (live != nullptr && !live->gameObject().ActiveSelf())
            return live;
    }
    const TalentSmallCardViewerUI* original = smallCardTemplate.Get();
    Platform::GameObject* parent = parentTalentsViewerTransform.Get();
    if (original == nullptr || parent == nullptr) {
        Platform::Log::Warning(
            "ViewerUsedTalents '{}' needs smallCardTemplate and parentTalentsViewerTransform "
            "for another card; the owned talents beyond are not shown",
            gameObject().Name());
        return nullptr;
    }
    Platform::GameObject& copy = engine().Instantiate(original->gameObject(), parent);
    copy.SetActive(false);
    TalentSmallCardViewerUI* card = copy.GetComponent<TalentSmallCardViewerUI>();
    if (card == nullptr) {
        Platform::Log::Error("ViewerUsedTalents '{}': the copy of smallCardTemplate has no small card",
                             gameObject().Name());
        engine().Destroy(copy);
        return nullptr;
    }
    allSmallCardTalents.emplace_back(card);
    return card;
}

void ViewerUsedTalents::HideAllCards() {
    for (const auto& card : allSmallCardTalents)
        if (TalentSmallCardViewerUI* live = card.Get())
            live->gameObject().SetActive(false);
}

// Inactive dots belong to no page and keep their opacity. The page is found by the identity of its
// dot, and a dot that has no page leaves all cards hidden.
void ViewerUsedTalents::ShowPage(Dot& selected) {
    nowSelectDotButton = &selected;
    for (const auto& [dot, id] : allPagesDots) {
        Dot* live = dot.Get();
        if (live == nullptr || !live->gameObject().ActiveSelf())
            continue;
        if (Platform::Image* image = live->GetComponent<Platform::Image>())
            Utilites::Renderer_Utilites::SetAlpha(*image,
                                                  live == &selected ? SelectedDotAlpha : OtherDotAlpha);
    }
    HideAllCards();
    const auto page =
        std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return p.first.Get() == &selected; });
    if (page == pages.end())
        return;
    for (const TalentData& record : page->second) {
        TalentSmallCardViewerUI* card = TakeCard();
        if (card == nullptr)
            return;
        // The card is filled while still hidden, and activating it then marks it as taken for the
        // next TakeCard call.
        card->Init(record);
        card->gameObject().SetActive(true);
    }
}

void ViewerUsedTalents::OnDotClick(Dot& dot) {
    // A click on the dot of the page already shown is ignored, which spares hiding and refilling
    // the same cards.
    if (nowSelectDotButton.Get() == &dot)
        return;
    ShowPage(dot);
}

::UI::Button_Base<>* ViewerUsedTalents::PageDot(int index) const {
    // The sign is tested before the cast to an unsigned type. The result is also null when the
    // page's dot no longer exists.
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size())
        return nullptr;
    return pages[static_cast<std::size_t>(index)].first.Get();
}

GA_REGISTER_COMPONENT(ViewerUsedTalents)
GA_REGISTER_COMPONENT(ViewerPageDot)

}  // namespace Boosters::Talents::UI
