/*
 * Turns a level number into treasure boxes, and an opened box into its reward. GenerateCoinBox
 * picks a pattern through PatternIndexFor and hands each box it places a pointer to this
 * generator. CoinBoxCollected pays out, and both of its outcomes end by raising OnCoinBoxOpened.
 */
#include "generators/CoinBoxGenerator.h"

#include <algorithm>

#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "pickups/CoinPoolManager.h"
#include "pickups/FirearmsPoolManager.h"
#include "pickups/TreasureBox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

void CoinBoxGenerator::Describe(Platform::TypeBuilder<CoinBoxGenerator>& t) {
    t.Field("coinBoxPatterns", &CoinBoxGenerator::coinBoxPatterns);
    t.Field("treasureBox", &CoinBoxGenerator::treasureBox);
    t.Field("coinPoolManager", &CoinBoxGenerator::coinPoolManager);
    t.Field("armsPoolManager", &CoinBoxGenerator::armsPoolManager);
}

int CoinBoxGenerator::PatternIndexFor(int lvl, int patternCount) {
    // Also keeps the modulo below from dividing by zero.
    if (patternCount <= 0)
        return -1;
    // The clamp comes before the modulo, so a low level cannot give a negative index. With 4
    // patterns, levels 0 to 3 give 0, level 6 gives 3 and level 7 gives 0 again.
    return std::max(0, lvl - 3) % patternCount;
}

void CoinBoxGenerator::GenerateCoinBox(int lvl) {
    const int index = PatternIndexFor(lvl, static_cast<int>(coinBoxPatterns.size()));
    const Platform::GameObject* pattern =
        index >= 0 ? coinBoxPatterns[static_cast<std::size_t>(index)].Get() : nullptr;
    // Covers both an empty list (index -1) and an entry whose object is not there.
    if (pattern == nullptr) {
        Platform::Log::Warning("CoinBoxGenerator '{}': no box pattern {} for level {}; no boxes are placed",
                               gameObject().Name(), index, lvl);
        return;
    }
    const Platform::GameObject* original = treasureBox.Get();
    if (original == nullptr) {
        Platform::Log::Error("CoinBoxGenerator '{}': no treasure-box template; no boxes are placed",
                             gameObject().Name());
        return;
    }
    for (const auto& mark : pattern->Children()) {
        // The lift follows the world's y axis however the mark is turned: a mark at height 2 puts
        // its box at 2.5.
        const glm::vec3 at = mark->transform().Position() + glm::vec3(0, BoxHeight, 0);
        Platform::GameObject& box = engine().Instantiate(*original, at, glm::quat(1, 0, 0, 0));
        if (TreasureBox* treasure = box.GetComponent<TreasureBox>())
            treasure->SetCoinPoolManager(this);
        else
            Platform::Log::Error("CoinBoxGenerator '{}': the treasure-box template has no TreasureBox",
                                 gameObject().Name());
    }
}

void CoinBoxGenerator::CoinBoxCollected(const glm::vec3& pos) {
    if (engine().random().RangeInclusive(0, 9) > 4) {
        if (FirearmsPoolManager* arms = armsPoolManager.Get())
            arms->ArmsBoxCollected(pos);
        else
            Platform::Log::Error("CoinBoxGenerator '{}': no firearms pool; the weapon box is not placed",
                                 gameObject().Name());
        // Raised even when the firearms pool is missing, so listeners hear of the opened box
        // either way.
        OnCoinBoxOpened.Raise(0);
        return;
    }
    if (CoinPoolManager* coins = coinPoolManager.Get())
        coins->CreateCoinBlastAt(pos, BurstCoins);
    // The amount does not depend on the burst: 500 is counted for the level even when there is no
    // coin pool to show the 5 coins.
    GameDataManager::GetGameSessionData().LevelSessionData().AddGetCoins(BoxCoins);
    if (Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance())
        currency->AddCoins(BoxCoins, false);
    else
        Platform::Log::Error("CoinBoxGenerator '{}': no CurrencyManager; the box's coins are not credited",
                             gameObject().Name());
    OnCoinBoxOpened.Raise(BoxCoins);
}

GA_REGISTER_COMPONENT(CoinBoxGenerator)
