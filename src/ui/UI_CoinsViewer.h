#pragma once
// A coin counter: a text that shows the balance and follows every change of it, at once or counting
// up one coin per frame (CoinsSetMode).
//
// Lifecycle:
//   Awake      creates the counting routine object
//   Start      takes the currency manager, follows OnUpdateCoins, shows the balance
//   OnDestroy  stops following it
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/CoinsSetMode.h"

namespace Platform {
class Text;
}
namespace Economy {
class CurrencyManager;
}
namespace CoroutineHandler {
template <typename... Args>
class CoroutineObject;
}

namespace UI {

class UI_CoinsViewer : public Platform::Component {
    GA_COMPONENT(UI_CoinsViewer, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<UI_CoinsViewer>& t);
    UI_CoinsViewer();
    ~UI_CoinsViewer() override;

    /// Shows `value` the way mainSetMode says.
    void UpdateText(int value);
    /// The number the text shows now (Smooth: where the count has got to).
    int NowShowCountCoins() const { return nowShowCountCoins; }
    CoinsSetMode MainSetMode() const { return mainSetMode; }
    void SetMainSetMode(CoinsSetMode mode) { mainSetMode = mode; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetText(int value);
    void Show(int value);
    Platform::Routine CountAnim(int value);

    Platform::Ref<Platform::Text> text;
    CoinsSetMode mainSetMode = CoinsSetMode::Normal;

    Platform::Ref<Economy::CurrencyManager> currencyManager;
    Platform::SubscriptionId updateCoinsSubscription = 0;
    int nowShowCountCoins = 0;
    std::unique_ptr<CoroutineHandler::CoroutineObject<int>> countAnimRutine;
};

}  // namespace UI
