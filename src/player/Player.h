#pragma once
// Stand-in for the hero controller until the player is built: it only keeps whether the hero is
// enabled, and a revive enables him again and counts the revive for the level.
#include "platform/core/Component.h"

class Player : public Platform::Component {
    GA_COMPONENT(Player, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Player>& t);

    /// Lets the hero take input, attack and be hit (true) or not.
    void EnablePlayer(bool flag);
    /// Whether EnablePlayer last said yes.
    bool IsPlayerEnabled() const { return isPlayerEnabled; }
    /// Brings the hero back: enabled again, one more revive used in the level.
    void Revive();

private:
    bool isPlayerEnabled = false;
};
