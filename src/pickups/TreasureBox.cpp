#include "pickups/TreasureBox.h"

#include "generators/CoinBoxGenerator.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

void TreasureBox::Describe(Platform::TypeBuilder<TreasureBox>& t) {
    t.Field("coinBoxGenerator", &TreasureBox::coinBoxGenerator);
}

void TreasureBox::SetCoinPoolManager(CoinBoxGenerator* generator) {
    coinBoxGenerator = generator;
}

CoinBoxGenerator* TreasureBox::Generator() const {
    return coinBoxGenerator.Get();
}

void TreasureBox::OnTriggerEnter(Platform::Collider& other) {
    // Removal waits for the frame's end: a second collider of the hero touching it in the same step
    // must not open it again and pay the reward twice.
    if (opened || other.gameObject().GetComponent<Player>() == nullptr)
        return;
    opened = true;
    const glm::vec3 at = transform().Position();
    if (CoinBoxGenerator* generator = coinBoxGenerator.Get())
        generator->CoinBoxCollected(at);
    else
        Platform::Log::Error("treasure box '{}' has no coin-box generator; opening it gives nothing",
                             gameObject().Name());
    OnOpened.Raise(at);
    engine().Destroy(gameObject());
}

GA_REGISTER_COMPONENT(TreasureBox)
