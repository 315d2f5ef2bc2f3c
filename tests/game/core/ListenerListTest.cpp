/*
 * Tests ListenerList, which calls its registered listeners in order and is built to be changed
 * while it is broadcasting. A broadcast works through the listeners present when it began, so
 * additions and removals made by a listener count from the next broadcast, including one nested
 * inside the first. Removal goes by delegate equality, and a copied list starts without listeners.
 */
#include "game/core/ListenerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tavrin {
namespace {

// Records which listener heard what, in order.
struct Recorder {
    // Borrowed, so the log must outlive the recorder. It may be null for a recorder that is used
    // just as a key.
    std::vector<std::string>* log;
    std::string name;
    void Hear(int v) { log->push_back(name + std::to_string(v)); }
};

// A free function can't carry its own log, so the test points this at its local one before
// broadcasting.
std::vector<std::string>* g_Log = nullptr;
void FreeHear(int v) {
    g_Log->push_back("free" + std::to_string(v));
}

using List = ListenerList<int>;
using L = List::Listener;

TEST(ListenerList, RegistrationAndRemovalRules) {
    struct Case {
        const char* what;
        std::vector<char> add;     // registrations, by recorder name
        std::vector<char> remove;  // removals after that
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"empty list broadcasts nothing", {}, {}, {}},
        {"registration order", {'a', 'b', 'c'}, {}, {"a1", "b1", "c1"}},
        {"a duplicate is called once per registration", {'a', 'a'}, {}, {"a1", "a1"}},
        {"removal takes the most recent equal registration", {'a', 'b', 'a'}, {'a'}, {"a1", "b1"}},
        {"removing an unregistered listener does nothing", {'a'}, {'b'}, {"a1"}},
        {"removing more often than registered", {'a'}, {'a', 'a'}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        Recorder ra{&log, "a"}, rb{&log, "b"}, rc{&log, "c"};
        auto pick = [&](char n) { return n == 'a' ? &ra : n == 'b' ? &rb : &rc; };
        List list;
        for (char n : c.add) list.Add(L(pick(n), &Recorder::Hear));
        // Builds a new listener for the removal; it matches because object and member are equal.
        // For a, b, a the last a goes, leaving a1, b1, where removing the oldest would leave b1,
        // a1.
        for (char n : c.remove) list.Remove(L(pick(n), &Recorder::Hear));
        list.Broadcast(1);
        EXPECT_EQ(log, c.heard) << c.what;
    }
}

TEST(ListenerList, ChangesDuringABroadcastApplyFromTheNextOne) {
    std::vector<std::string> log;
    g_Log = &log;
    List list;
    Recorder late{&log, "late"}, victim{&log, "victim"};
    L lateListener(&late, &Recorder::Hear);
    L victimListener(&victim, &Recorder::Hear);

    // The first listener removes itself and the third, and adds a new one.
    L self;
    // The closure captures self by reference because self gets its value only through this
    // assignment. The key gives the listener an identity that Remove can match.
    self = L::Keyed(&list, [&](int v) {
        log.push_back("self" + std::to_string(v));
        list.Remove(self);
        list.Remove(victimListener);
        list.Add(lateListener);
    });
    list.Add(self);
    list.Add(L(&FreeHear));
    list.Add(victimListener);

    // The victim is removed before its turn but still hears 1, while the late listener waits until
    // 2.
    list.Broadcast(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "free1", "victim1"}));
    log.clear();
    list.Broadcast(2);
    EXPECT_EQ(log, (std::vector<std::string>{"free2", "late2"}));
}

TEST(ListenerList, ANestedBroadcastSeesTheNewList) {
    std::vector<int> heard;
    List list;
    Recorder dummy{nullptr, ""};
    // Stops the recursion: the inner broadcast calls this same listener again, which must not
    // broadcast once more.
    bool first = true;
    list.Add(L::Keyed(&dummy, [&](int v) {
        heard.push_back(v);
        if (first) {
            first = false;
            list.Add(L([&](int w) { heard.push_back(100 + w); }));
            list.Broadcast(v + 1);  // the inner broadcast already includes the new listener
        }
    }));
    list.Broadcast(1);
    // 1 is the outer call, 2 and 102 come from the inner one. There is no 101, because the outer
    // broadcast began without the new listener.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 102}));
}

TEST(ListenerList, ACopyStartsEmpty) {
    int calls = 0;
    List list;
    list.Add(L([&](int) { ++calls; }));
    List copy(list);
    copy.Broadcast(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(copy.Empty());
    list.Broadcast(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Tavrin
