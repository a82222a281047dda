// The level statistics as analytics receive them.
#include <gtest/gtest.h>

#include "game_data/LevelSessionData.h"

namespace {

// Feeds one statistics object a different amount for each counter and checks that both analytics
// exports carry it under the right name, then that a reset clears them.
TEST(LevelSessionDataTest, BothParameterSetsCarryTheCountersUnderTheirOwnNames) {
    GameData::LevelSessionData data;
    data.AddDestroyedMonster();
    data.AddDestroyedMonster();
    data.AddGetCoins(150);
    data.AddUsedRevive(1);
    data.AddPickedHeart(3);
    // No session controller: the level reads as 0.
    EXPECT_EQ(data.GetFirebaseParameters(),
              (std::vector<std::pair<std::string, std::int64_t>>{{"Level", 0},
                                                                 {"Monster_destroyed", 2},
                                                                 {"Get_coins", 150},
                                                                 {"Used_revive", 1},
                                                                 {"Picked_heart", 3}}));
    // This export is a map, which sorts by key, so the order written here does not matter; in the
    // list of pairs above it does.
    EXPECT_EQ(data.GetAppMetricaParameters(), (std::map<std::string, int>{{"level", 0},
                                                                          {"monster_destroyed", 2},
                                                                          {"get_coins", 150},
                                                                          {"used_revive", 1},
                                                                          {"picked_heart", 3}}));
    data.Reset();
    // One sum covers the four counters: before the reset it would be 2 + 150 + 1 + 3 = 156, so a
    // positive leftover in a counter shows.
    EXPECT_EQ(data.GetAppMetricaParameters().at("monster_destroyed") + data.CountGetCoins() +
                  data.CountUsedRevive() + data.CountPickedHeart(),
              0);
}

}  // namespace
