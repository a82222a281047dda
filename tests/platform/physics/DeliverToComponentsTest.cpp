// The rule by which physics notifications reach game code, on one receiving object: who hears a
// notification when a handler ends the pair, or disables, destroys, enables or adds a component.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/DeliverToComponents.h"

namespace {

using Strings = std::vector<std::string>;

// Writes its name into the heard list when it hears the notification, then does what the case says.
class Listener : public Platform::Component {
    GA_COMPONENT(Listener, Platform::Component)
public:
    std::string name;
    std::function<void()> onHear;
};
GA_REGISTER_COMPONENT(Listener)

enum class Action { Nothing, EndPair, DisableC, EnableB, DestroyD, AddE };

// One delivery to a, b, c and d. The actor's onHear performs the action partway through, so heard
// shows which of the later listeners are still called.
struct Case {
    const char* name;
    const char* actor;  // the listener whose call acts
    Action action;
    Strings heard;
    // False once the pair has ended, even if nobody was left to call: when d ends it, a, c and d
    // have all heard, yet the answer is false.
    bool whole;  // DeliverToComponents' answer
};

class DeliverToComponentsTest : public ::testing::Test {
protected:
    DeliverToComponentsTest() {
        engine.NewScene("delivery");
        receiver = &engine.CreateObject("receiver");
        for (const char* name : {"a", "b", "c", "d"}) {
            auto& l = receiver->AddComponent<Listener>();
            l.name = name;
            listeners.push_back(&l);
        }
        // With b off from the start the plain order is a, c, d, and EnableB has a listener to
        // bring in mid-delivery.
        listeners[1]->SetEnabled(false);
    }
    // One notification; `deliverable` is what the pair's check answers.
    bool Deliver() {
        // The check captures deliverable by reference, so a handler that clears it is noticed at
        // the next check. A copy would keep answering true and EndPair would stop nothing.
        return Platform::DeliverToComponents(
            *receiver, [&] { return deliverable; },
            [&](Platform::Component& c) {
                if (auto* l = dynamic_cast<Listener*>(&c)) {
                    // Recorded before the handler runs, so the actor counts as having heard even
                    // when its own call ends the pair.
                    heard.push_back(l->name);
                    if (l->onHear)
                        l->onHear();
                }
            });
    }
    // Knows only the four listeners made by the constructor, not one a handler adds later. Any
    // other name gives null, so a case must name one of a to d.
    Listener* Named(const std::string& name) {
        for (Listener* l : listeners)
            if (l->name == name)
                return l;
        return nullptr;
    }

    Platform::Engine engine;
    Platform::GameObject* receiver = nullptr;
    std::vector<Listener*> listeners;  // a, b (disabled), c, d
    bool deliverable = true;
    Strings heard;
};

class DeliverToComponentsCases : public DeliverToComponentsTest,
                                 public ::testing::WithParamInterface<Case> {};

TEST_P(DeliverToComponentsCases, CallsTheListeningComponentsInOrderUntilThePairIsGone) {
    const Case& c = GetParam();
    Named(c.actor)->onHear = [&] {
        switch (c.action) {
            case Action::Nothing:
                break;
            case Action::EndPair:
                deliverable = false;
                break;
            case Action::DisableC:
                Named("c")->SetEnabled(false);
                break;
            case Action::EnableB:
                // b stands between a and c and is expected to hear in that place: whether a
                // component is enabled is judged when its turn comes, not when the delivery
                // begins.
                Named("b")->SetEnabled(true);
                break;
            case Action::DestroyD:
                engine.Destroy(*Named("d"));
                break;
            case Action::AddE:
                // The newcomer is missing from the expected list, because a delivery under way
                // does not take in components added during it.
                receiver->AddComponent<Listener>().name = "e";
                break;
        }
    };
    EXPECT_EQ(Deliver(), c.whole);
    EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, DeliverToComponentsCases,
    ::testing::Values(Case{"nothing_happens", "a", Action::Nothing, {"a", "c", "d"}, true},
                      Case{"the_first_ends_the_pair", "a", Action::EndPair, {"a"}, false},
                      Case{"a_middle_one_ends_the_pair", "c", Action::EndPair, {"a", "c"}, false},
                      Case{"the_last_ends_the_pair", "d", Action::EndPair, {"a", "c", "d"}, false},
                      Case{"one_disables_a_later_one", "a", Action::DisableC, {"a", "d"}, true},
                      Case{"one_enables_a_later_one", "a", Action::EnableB, {"a", "b", "c", "d"}, true},
                      Case{"one_destroys_a_later_one", "a", Action::DestroyD, {"a", "c"}, true},
                      Case{"one_adds_a_listener", "c", Action::AddE, {"a", "c", "d"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliverToComponentsTest, AComponentAddedByAHandlerHearsTheNextNotification) {
    listeners[0]->onHear = [&] {
        receiver->AddComponent<Listener>().name = "e";
        // Acts once, so the second delivery adds nobody and its closing e can only be the one
        // added during the first.
        listeners[0]->onHear = nullptr;
    };
    EXPECT_TRUE(Deliver());
    EXPECT_TRUE(Deliver());
    EXPECT_EQ(heard, (Strings{"a", "c", "d", "a", "c", "d", "e"}));
}

}  // namespace
