/*
 * Pins down when a Value stores, what it keeps as previous and when its listeners are told. A set
 * runs the filter first, moves the current value to previous, stores the result and then notifies
 * if the value changed; the forced and silent variants differ only in that last step. Heard
 * collects the notifications so that tests can compare them in order. Later tests cover the
 * comparison rules for vectors, shared pointers and engine references, then nested sets and
 * copying.
 */
#include "game/core/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/AmmoInfo.h"

namespace Tavrin {
namespace {

// The smallest possible engine object, so that an eng::Ref to it can be watched while the object
// is destroyed.
struct Thing : eng::Object {};

template <class T>
struct Heard {
    std::vector<T> values;
    void On(ParamOf<T> v) { values.push_back(v); }
    // The listener carries this object's address, so a Heard must stay in place for as long as the
    // Value can notify it.
    typename Value<T>::Listener Listener() { return {this, &Heard::On}; }
};

TEST(Value, InitialValueIsCurrentAndPrevious) {
    Value<float> health(100);
    EXPECT_EQ(health.Get(), 100);
    EXPECT_EQ(health.GetPreviousValue(), 100);
    EXPECT_EQ(health.Val(), 100);
    EXPECT_EQ(health.PrevVal(), 100);
}

TEST(Value, DefaultsAreZeroFalseOrEmpty) {
    EXPECT_FALSE(Value<bool>().Get());
    EXPECT_EQ(Value<float>().Get(), 0);
    EXPECT_EQ(Value<eng::Vector2>().Get(), eng::Vector2(0));
    EXPECT_EQ(Value<eng::Vector3>().Get(), eng::Vector3(0));
    EXPECT_EQ(Value<eng::Vector3>().GetPreviousValue(), eng::Vector3(0));
    EXPECT_EQ(Value<std::shared_ptr<int>>().Get(), nullptr);
    EXPECT_EQ(Value<AmmoInfo>().Get(), AmmoInfo{});
}

// Sequences of operations on a Value<float> starting at 0, with what the listener heard afterwards.
TEST(Value, SetOperationsAndNotification) {
    enum Op { Set, Force, DontUpdate };
    struct Step {
        Op op;
        float value;
    };
    struct Case {
        const char* what;
        float initial;
        std::vector<Step> steps;
        std::vector<float> heard;
        float current, previous;
    };
    // In the first case the first Set gives current 5 and previous 0, and the second moves the 5
    // into previous without a call. The nextafter case uses the closest float above 1, which even
    // a tiny tolerance would swallow. Negative zero compares equal to zero in floating point, so
    // it is no change.
    const Case cases[] = {
        {"a change notifies once; the same value again does not, but still moves previous",
         0,
         {{Set, 5}, {Set, 5}},
         {5},
         5,
         5},
        {"forced update notifies even without a change", 5, {{Force, 5}}, {5}, 5, 5},
        {"don't-update stores silently", 5, {{DontUpdate, 7}}, {}, 7, 5},
        {"forced then silent", 5, {{Force, 5}, {DontUpdate, 7}}, {5}, 7, 5},
        {"exact comparison, no tolerance",
         1,
         {{Set, std::nextafter(1.0f, 2.0f)}},
         {std::nextafter(1.0f, 2.0f)},
         std::nextafter(1.0f, 2.0f),
         1},
        {"negative zero equals zero", 0, {{Set, -0.0f}}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        Value<float> v(c.initial);
        Heard<float> h;
        v.AddChangeListener(h.Listener());
        for (const auto& s : c.steps) {
            if (s.op == Set) v.Set(s.value);
            if (s.op == Force) v.SetAndForceUpdate(s.value);
            if (s.op == DontUpdate) v.SetAndDontUpdate(s.value);
        }
        EXPECT_EQ(h.values, c.heard) << c.what;
        EXPECT_EQ(v.Get(), c.current) << c.what;
        EXPECT_EQ(v.GetPreviousValue(), c.previous) << c.what;
    }
}

float ClampAtLeastZero(float, float next) {
    return std::max(0.0f, next);
}

TEST(Value, FilterRunsOnEverySetAndDecidesWhatIsStoredAndSent) {
    struct Case {
        const char* what;
        float before;
        int op;  // 0 Set, 1 SetAndForceUpdate, 2 SetAndDontUpdate
        std::vector<float> heard;
    };
    // The change test uses the filtered value and not the requested one. Set(-3) is stored as 0,
    // which differs from 2 but not from 0, so only the first of the two plain sets is heard.
    const Case cases[] = {
        {"clamped -3 differs from 2: broadcast 0", 2, 0, {0}},
        {"clamped -3 equals the 0 before: silent", 0, 0, {}},
        {"forced: broadcast 0 even though unchanged", 0, 1, {0}},
        {"silent set is filtered too", 2, 2, {}},
    };
    for (const auto& c : cases) {
        Value<float> v(c.before);
        v.SetFilter(&ClampAtLeastZero);
        Heard<float> h;
        v.AddChangeListener(h.Listener());
        if (c.op == 0) v.Set(-3);
        if (c.op == 1) v.SetAndForceUpdate(-3);
        if (c.op == 2) v.SetAndDontUpdate(-3);
        EXPECT_EQ(v.Get(), 0) << c.what;
        // Previous is the value held before the call; the rejected -3 must not show up anywhere.
        EXPECT_EQ(v.GetPreviousValue(), c.before) << c.what;
        EXPECT_EQ(h.values, c.heard) << c.what;
    }
}

TEST(Value, FilterSeesPreviousAndRequestedValueAndCanBeReplacedOrRemoved) {
    Value<float> v(10);
    float seenPrev = -1, seenNext = -1;
    // The filter gets the current value first and the requested one second, and what it returns is
    // stored: 10 + 1 = 11.
    v.SetFilter([&](float prev, float next) {
        seenPrev = prev;
        seenNext = next;
        return prev + next;
    });
    v.Set(1);
    EXPECT_EQ(seenPrev, 10);
    EXPECT_EQ(seenNext, 1);
    EXPECT_EQ(v.Get(), 11);

    v.SetFilter([](float, float next) { return next * 2; });  // replaces the first
    v.Set(3);
    EXPECT_EQ(v.Get(), 6);

    // A null filter means none, so the 4 is stored as it is.
    v.SetFilter(nullptr);
    v.Set(4);
    EXPECT_EQ(v.Get(), 4);
}

TEST(Value, SettingThePreviousValueBack) {
    // The argument must be read before the previous value is overwritten.
    Value<std::shared_ptr<int>> v;
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    v.Set(a);
    v.Set(b);
    // Before this call current is b and previous is a. If previous were overwritten first, an
    // argument referring to it would turn into b and a would be lost.
    v.Set(v.PrevVal());
    EXPECT_EQ(v.Get(), a);
    EXPECT_EQ(v.PrevVal(), b);
}

TEST(Value, VectorsCompareEveryComponentExactly) {
    Value<eng::Vector3> v(eng::Vector3(1, 2, 3));
    Heard<eng::Vector3> h;
    v.AddChangeListener(h.Listener());
    v.Set(eng::Vector3(1, 2, 3));
    // One component differs by a single float step, and that alone must count as a change. The
    // equal vector set before it stays silent, which leaves one notification.
    v.Set(eng::Vector3(1, 2, std::nextafter(3.0f, 4.0f)));
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_TRUE(v.Is(eng::Vector3(1, 2, std::nextafter(3.0f, 4.0f))));
    EXPECT_FALSE(v.Is(eng::Vector3(1, 2, 3)));

    Value<AmmoInfo> ammo;
    Heard<AmmoInfo> ha;
    ammo.AddChangeListener(ha.Listener());
    // This equals the default AmmoInfo, so it is not a change.
    ammo.Set({0, 0});
    ammo.Set({0, 30});
    ammo.Set({0, 30});
    EXPECT_EQ(ha.values, (std::vector<AmmoInfo>{{0, 30}}));
    EXPECT_TRUE(ammo.Is({0, 30}));
}

TEST(Value, SharedReferencesFollowIdentityAndIsNeverMatchesEmpty) {
    Value<std::shared_ptr<int>> v;
    Heard<std::shared_ptr<int>> h;
    v.AddChangeListener(h.Listener());
    auto a = std::make_shared<int>(7);
    auto twin = std::make_shared<int>(7);  // equal contents, other object

    // Is answers false for an empty argument even while the value itself is empty. To find out
    // whether a Value is empty, look at Get instead.
    EXPECT_FALSE(v.Is(nullptr));
    v.Set(nullptr);
    EXPECT_TRUE(h.values.empty());
    EXPECT_FALSE(v.Is(nullptr));
    v.Set(a);
    v.Set(a);
    EXPECT_EQ(h.values, (std::vector<std::shared_ptr<int>>{a}));
    EXPECT_TRUE(v.Is(a));
    EXPECT_FALSE(v.Is(twin));
    EXPECT_FALSE(v.Is(nullptr));
    // The twin holds the same 7 but is another object, so this counts as a change and is heard.
    v.Set(twin);
    EXPECT_EQ(h.values.size(), 2u);
    v.Set(nullptr);
    EXPECT_EQ(h.values.size(), 3u);
    EXPECT_EQ(h.values.back(), nullptr);
    EXPECT_FALSE(v.Is(nullptr));
}

TEST(Value, EngineReferencesReadEmptyOnceTheObjectIsGone) {
    Value<eng::Ref<Thing>> v;
    Heard<eng::Ref<Thing>> h;
    v.AddChangeListener(h.Listener());
    auto obj = std::make_unique<Thing>();
    v.Set(obj.get());
    EXPECT_TRUE(v.Is(obj.get()));
    // Destroying the object makes the stored reference read as empty, without any set and without
    // a notification.
    obj.reset();
    EXPECT_FALSE(v.Is(eng::Ref<Thing>()));
    v.Set(eng::Ref<Thing>());  // freed reads as empty: no change
    EXPECT_EQ(h.values.size(), 1u);
}

TEST(Value, ASetFromInsideAListenerRunsCompletelyFirst) {
    Value<float> v(0);
    std::vector<std::pair<char, float>> heard;
    bool reentered = false;
    v.AddChangeListener(Value<float>::Listener([&](float x) {
        heard.push_back({'a', x});
        // The guard lets only the outer call set 9. Without it the nested call would set 9 again,
        // which is silent but moves previous to 9, and the check below would fail.
        if (!reentered) {
            reentered = true;
            v.Set(9);
            // The outer Set has stored its 1 before it notifies, so the nested one finds 1 as the
            // value to move to previous.
            EXPECT_EQ(v.GetPreviousValue(), 1);
        }
    }));
    v.AddChangeListener(Value<float>::Listener([&](float x) { heard.push_back({'b', x}); }));
    v.Set(1);
    // Set(1) calls a, whose Set(9) reaches both a and b before the outer loop goes on to b with 1.
    // The last value b hears is therefore older than the stored 9, so a listener that needs the
    // current state should read Get.
    const std::vector<std::pair<char, float>> expected{{'a', 1}, {'a', 9}, {'b', 9}, {'b', 1}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(v.Get(), 9);
}

TEST(Value, ACopyKeepsTheValueButNoListenerOrFilter) {
    Value<float> v(1);
    v.Set(2);
    int calls = 0;
    v.AddChangeListener(Value<float>::Listener([&](float) { ++calls; }));
    v.SetFilter([](float, float) { return 0.0f; });
    Value<float> copy(v);
    EXPECT_EQ(copy.Get(), 2);
    EXPECT_EQ(copy.GetPreviousValue(), 1);
    // The original's filter would have turned this 5 into 0, and its listener would have counted a
    // call. The count is checked before the original is set again, since that set does notify.
    copy.Set(5);
    EXPECT_EQ(copy.Get(), 5);
    EXPECT_EQ(calls, 0);
    v.Set(5);
    EXPECT_EQ(v.Get(), 0);
}

}  // namespace
}  // namespace Tavrin
