#pragma once
// Places the treasure boxes of a reward level once its exit door opens, and pays for each box the
// hero opens: half the time a weapon box (FirearmsPoolManager), otherwise a burst of coins worth 500,
// added to the level's statistics and to the balance without saving it, so that they last only if
// the mid-level reward is kept (RewardMidLevelSystem).
//
// Patterns: the children of each pattern object mark box places (world positions; the boxes stand
// 0.5 above them). Level L uses pattern max(0, L - 3), wrapping round the list, so levels past the
// last pattern start over from the first.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class CoinPoolManager;
class FirearmsPoolManager;
class TreasureBox;

class CoinBoxGenerator : public Platform::Component {
    GA_COMPONENT(CoinBoxGenerator, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<CoinBoxGenerator>& t);

    /// Places a treasure box 0.5 above every mark of level `lvl`'s pattern, with no rotation. Nothing
    /// (and a log line) without patterns or a box template.
    void GenerateCoinBox(int lvl);
    /// The box opened at `pos`: draws 5 to 9 give a weapon box there, 0 to 4 a burst of 5 coins and
    /// 500 coins, unsaved.
    void CoinBoxCollected(const glm::vec3& pos);

    /// The pattern that level `lvl` uses among `patternCount`: max(0, lvl - 3) modulo the count; -1
    /// when there are no patterns.
    static int PatternIndexFor(int lvl, int patternCount);

    /// A box was opened; the argument is the coins it credited (0 for a weapon box).
    Platform::Event<CoinBoxGenerator, int> OnCoinBoxOpened{this};

    // ---- designer-set fields ----
    std::vector<Platform::Ref<Platform::GameObject>> coinBoxPatterns;
    Platform::Ref<Platform::GameObject> treasureBox;  ///< template carrying a TreasureBox
    Platform::Ref<CoinPoolManager> coinPoolManager;
    Platform::Ref<FirearmsPoolManager> armsPoolManager;

    static constexpr int BoxCoins = 500;
    static constexpr int BurstCoins = 5;
    static constexpr float BoxHeight = 0.5f;
};
