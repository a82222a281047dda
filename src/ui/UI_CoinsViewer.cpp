/*
 * Shows the coin balance and follows the currency manager's update event. UpdateText either writes
 * the new number at once or starts a routine that counts up to it. Both ways go through Show,
 * which keeps nowShowCountCoins equal to the number last written, so a new count can carry on from
 * there.
 */
#include "ui/UI_CoinsViewer.h"

#include <string>

#include "economy/CurrencyManager.h"
#include "flow/CoroutineObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace UI {

void UI_CoinsViewer::Describe(Platform::TypeBuilder<UI_CoinsViewer>& t) {
    t.Field("text", &UI_CoinsViewer::text);
    t.Field("mainSetMode", &UI_CoinsViewer::mainSetMode);
    t.Operation("UpdateText", &UI_CoinsViewer::UpdateText);
}

UI_CoinsViewer::UI_CoinsViewer() = default;
UI_CoinsViewer::~UI_CoinsViewer() = default;

void UI_CoinsViewer::Awake() {
    countAnimRutine = std::make_unique<CoroutineHandler::CoroutineObject<int>>(
        *this, [this](int value) { return CountAnim(value); });
}

void UI_CoinsViewer::Start() {
    currencyManager = Economy::CurrencyManager::Instance();
    Economy::CurrencyManager* currency = currencyManager.Get();
    if (currency == nullptr) {
        Platform::Log::Error("currencyManager == null");
        return;
    }
    updateCoinsSubscription = currency->OnUpdateCoins.Subscribe(
        [this](Economy::CurrencyManager& sender) { UpdateText(sender.GetCoins()); });
    // The shown number starts at 0, so outside Normal mode the first balance is counted up from 0
    // when the component is active.
    UpdateText(currency->GetCoins());
}

void UI_CoinsViewer::OnDestroy() {
    if (Economy::CurrencyManager* currency = currencyManager.Get())
        currency->OnUpdateCoins.Unsubscribe(updateCoinsSubscription);
}

void UI_CoinsViewer::UpdateText(int value) {
    if (mainSetMode == CoinsSetMode::Normal) {
        if (countAnimRutine)
            countAnimRutine->Stop();
        Show(value);
        return;
    }
    // An older count has to stop before either choice below, or it would go on writing over the
    // new number.
    if (countAnimRutine)
        countAnimRutine->Stop();
    // Counting only upwards would go on showing coins already spent.
    if (value <= nowShowCountCoins || !countAnimRutine || !IsActiveAndEnabled()) {
        // Spent or unchanged coins, a call before Awake and an inactive component all end here
        // with the number set directly.
        Show(value);
        return;
    }
    countAnimRutine->Start(value);
}

Platform::Routine UI_CoinsViewer::CountAnim(int value) {
    // From 10 to 13 the text shows 11, 12 and 13 on successive frames, so a large gain takes as
    // many frames as it has coins.
    while (nowShowCountCoins < value) {
        Show(nowShowCountCoins + 1);
        co_await Platform::NextFrame{};
    }
}

void UI_CoinsViewer::Show(int value) {
    nowShowCountCoins = value;
    SetText(value);
}

void UI_CoinsViewer::SetText(int value) {
    if (Platform::Text* t = text.Get())
        t->SetText(std::to_string(value));
}

GA_REGISTER_COMPONENT(UI_CoinsViewer)

}  // namespace UI
