#pragma once
// The large card of the talent offer: title, icon, short text, the level a pick would give, a button
// (its click is bound to SelectTalentButton in the layout) and the effect played when it is chosen.
#include "boosters/talents/TalentViewerUI_Base.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
class Image;
class ParticleEffect;
class Text;
}  // namespace Platform

namespace Boosters::Talents::UI {

class TalentCardViewerUI : public TalentViewerUI_Base {
    GA_COMPONENT(TalentCardViewerUI, TalentViewerUI_Base)
public:
    static void Describe(Platform::TypeBuilder<TalentCardViewerUI>& t);

    using TalentViewerUI_Base::Init;
    /// Title, icon, short text and "Lvl " + the level a pick now would give.
    void Init(Talent& talent) override;

    /// Raises OnClick with the card's talent; nothing before the card shows one.
    void SelectTalentButton();

    Platform::Button* Button() const;
    Platform::ParticleEffect* SelectEffect() const;

    /// The card was tapped; the argument is its talent.
    Platform::Event<TalentCardViewerUI, Talent&> OnClick{this};

    Platform::Ref<Platform::Text> titleTxt;
    Platform::Ref<Platform::Image> iconImg;
    Platform::Ref<Platform::Text> descriptionText;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::ParticleEffect> selectEffect;
};

}  // namespace Boosters::Talents::UI
