/*
 * Tests Message, which sends its arguments to each listener and, in the argument-less kind, notes
 * the time of the last send. The stamp is taken from the test clock, and only if there are
 * listeners. A copy keeps the stamp but drops the receivers.
 */
#include "game/core/Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "TestClock.h"

namespace Tavrin {
namespace {

TEST(Message, ArgumentLessSendStampsTimeOnlyWhenSomeoneListens) {
    test::SetGameTime(2);
    Message<> m;
    m.Send();
    EXPECT_EQ(m.LastCallTime(), 0) << "no receivers: the time stamp keeps its old value";

    // Starts at a value the clock is not set to here, so a receiver that was not called can't pass
    // for one that read the stamp.
    float seenTime = -1;
    const Message<>::Callback receiver([&] { seenTime = m.LastCallTime(); });
    m.AddListener(receiver);
    m.Send();
    EXPECT_EQ(m.LastCallTime(), 2);
    EXPECT_EQ(seenTime, 2) << "stamped before the receivers run";

    m.RemoveListener(receiver);
    test::SetGameTime(5);
    m.Send();
    EXPECT_EQ(m.LastCallTime(), 2);
}

TEST(Message, ArgumentsReachEveryReceiver) {
    Message<int, float, bool> m;
    std::vector<std::tuple<int, float, bool>> heard;
    m.AddListener(
        Message<int, float, bool>::Callback([&](int a, float b, bool c) { heard.emplace_back(a, b, c); }));
    m.AddListener(
        Message<int, float, bool>::Callback([&](int a, float b, bool c) { heard.emplace_back(-a, b, c); }));
    m.Send(3, 0.5f, true);
    EXPECT_EQ(heard, (std::vector<std::tuple<int, float, bool>>{{3, 0.5f, true}, {-3, 0.5f, true}}));
}

TEST(Message, LaterReceiversGetTheSentArgumentEvenIfTheSourceChanges) {
    Message<std::shared_ptr<int>> m;
    auto slot = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> heard;
    // Takes its argument by reference, so it would see a change to the sender's variable if Send
    // handed that variable straight through. Resetting slot would then leave the second receiver
    // with null.
    m.AddListener(decltype(m)::Callback([&](const std::shared_ptr<int>& s) {
        heard.push_back(s);
        slot.reset();  // the sender's own field changes during the broadcast
    }));
    m.AddListener(decltype(m)::Callback([&](const std::shared_ptr<int>& s) { heard.push_back(s); }));
    // Keeps the original pointer for the comparison, since slot itself is empty after the send.
    const auto sent = slot;
    m.Send(slot);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], sent);
}

TEST(Message, ACopyHasNoReceiversButKeepsItsTime) {
    test::SetGameTime(3);
    Message<> m;
    int calls = 0;
    m.AddListener(Message<>::Callback([&] { ++calls; }));
    m.Send();
    Message<> copy(m);
    EXPECT_EQ(copy.LastCallTime(), 3);
    // The copy has no receivers, so calls stays at the 1 from the original's send.
    copy.Send();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy.ListenerCount(), 0);
}

}  // namespace
}  // namespace Tavrin
