/*
 * Checks the order, removal and copying of SceneEvent listeners, with one event whose listeners
 * record their calls in a shared list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/SceneEvent.h"

namespace uitest {
namespace {

TEST(SceneEventTest, ListenersRunInOrderAndCanBeRemoved) {
    eng::Engine engine;
    eng::LogCapture log;
    eng::SceneEvent<int, std::string> e;
    std::vector<std::string> calls;
    const auto first =
        e.AddListener([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    e.AddListener([&](int, std::string) { throw std::runtime_error("boom"); });
    // Declared ahead of the listener, which captures it by reference and reads the id only once
    // invoked.
    eng::SceneEvent<int, std::string>::ListenerId self = 0;
    self = e.AddListener([&](int n, std::string) {
        calls.push_back("c" + std::to_string(n));
        e.RemoveListener(self);  // takes effect from the next call
        e.AddListener([&](int, std::string) { calls.push_back("late"); });
    });
    e.Invoke(1, "x");
    // The exception from the second listener is logged and does not stop the third. A listener
    // added during a call waits for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "c1"}));
    EXPECT_TRUE(log.Contains("boom"));
    calls.clear();
    e.RemoveListener(first);
    e.Invoke(2, "y");
    // The throwing listener is still attached here but records nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    e.RemoveAllListeners();
    EXPECT_EQ(e.ListenerCount(), 0);
    calls.clear();
    e.Invoke(3, "z");
    EXPECT_TRUE(calls.empty());

    // Copies start without run-time listeners.
    e.AddListener([&](int, std::string) { calls.push_back("orig"); });
    const eng::SceneEvent<int, std::string> copy = e;
    copy.Invoke(4, "w");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace uitest
