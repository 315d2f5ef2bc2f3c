/*
 * Checks that the gameplay primitives touch no heap while they run, although setting them up may.
 * The tests build values, messages, listeners and shared pointers first, then open an inner scope
 * with an AllocationCounter and do only the repeated work there. The count is copied to an outer
 * variable before that scope closes, and the assertions come after it, so what gtest allocates is
 * not counted. RegisterAll attaches the same four kinds of listener to whatever primitive is under
 * test. The last test is the control: it allocates on purpose to show that a zero elsewhere means
 * something.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/core/Activity.h"
#include "game/core/AmmoInfo.h"
#include "game/core/Attempt.h"
#include "game/core/ItemSelection.h"
#include "game/core/Message.h"
#include "game/core/Spring.h"
#include "game/core/Value.h"
#include "support/CountingAllocator.h"

namespace Tavrin {
namespace {

struct Record {
    int id = 0;
};
struct Thing : eng::Object {};

// A listener of every kind: member function, free function, small closure, large closure.
struct Sink {
    int calls = 0;
    template <class... A>
    void On(A...) {
        ++calls;
    }
    // Increments before comparing, so a Sink starting at 0 approves from its first call (1 > 0).
    bool Approve() { return ++calls > 0; }
};
// A plain function pointer carries no state, so its count has to live outside the function; it is
// not reset between tests.
int g_FreeCalls = 0;
template <class... A>
void FreeListener(A...) {
    ++g_FreeCalls;
}

// D is the listener type and A its parameter types, spelled out by the caller because
// &Sink::On<A...> must name one exact signature. The method to register with comes in as a member
// pointer, so one helper serves AddListener, AddChangeListener and AddStartListener alike. The
// last closure holds its own copy of a 100-character string, too long for std::string's inline
// buffer, so copying that listener during a call would show up in the count. The sink is held by
// address or reference and must outlive every call.
template <class D, class... A>
void RegisterAll(auto& primitive, auto add, Sink& sink, std::string& big) {
    (primitive.*add)(D(&sink, &Sink::On<A...>));
    (primitive.*add)(D(&FreeListener<A...>));
    (primitive.*add)(D([&sink](A...) { ++sink.calls; }));
    (primitive.*add)(D([&sink, big](A...) { sink.calls += static_cast<int>(big.size() > 0); }));
}

template <class T>
void CheckValue(T a, T b) {
    Value<T> v;
    Sink sink;
    std::string big(100, 'x');
    RegisterAll<typename Value<T>::Listener, ParamOf<T>>(v, &Value<T>::AddChangeListener, sink, big);
    // Passes the new value through unchanged, so a filter is installed without altering what the
    // loop sets.
    v.SetFilter([](ParamOf<T>, ParamOf<T> next) { return T(next); });
    size_t allocations;
    // Takes in each Is() result so that none is discarded; its final value is not checked.
    bool is = false;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) {
            // Even passes set b and odd passes set a, so both values go through Set.
            v.Set(i & 1 ? a : b);
            v.SetAndForceUpdate(a);
            v.SetAndDontUpdate(b);
            is ^= v.Is(a);
            is ^= v.Is(v.Get());
            is ^= v.Is(v.GetPreviousValue());
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u) << typeid(T).name();
    // Guards against an empty pass: zero allocations would prove nothing if no listener had run.
    EXPECT_GT(sink.calls, 0);
}

TEST(PrimitiveAllocations, ValuesOfEveryTypeInUse) {
    CheckValue<bool>(true, false);
    CheckValue<float>(1.5f, -2);
    CheckValue<eng::Vector2>({1, 2}, {3, 4});
    CheckValue<eng::Vector3>({1, 2, 3}, {0, 0, 0});
    CheckValue<AmmoInfo>({1, 2}, {0, 30});
    // The Record is allocated while the arguments are built, before counting starts; inside the
    // loop only the pointer is copied.
    CheckValue<std::shared_ptr<Record>>(std::make_shared<Record>(), nullptr);
    Thing thing;
    CheckValue<eng::Ref<Thing>>(&thing, nullptr);
}

TEST(PrimitiveAllocations, ASetFromInsideAListener) {
    Value<float> v;
    v.AddChangeListener(Value<float>::Listener([&v](float x) {
        // Set(1) nests Set(2), Set(3), Set(4) and Set(5); the call with 5 fails the test and ends
        // the recursion, which is why 5 is the final value.
        if (x < 5) v.Set(x + 1);
    }));
    size_t allocations;
    {
        test::AllocationCounter counter;
        v.Set(1);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(v.Get(), 5);
}

TEST(PrimitiveAllocations, MessagesAttemptsAndActivities) {
    Sink sink;
    std::string big(100, 'x');
    Message<> m0;
    Message<int> m1;
    Message<std::shared_ptr<Record>, bool> m2;
    Message<float, eng::Vector3, int> m3;
    RegisterAll<Message<>::Callback>(m0, &Message<>::AddListener, sink, big);
    RegisterAll<Message<int>::Callback, int>(m1, &Message<int>::AddListener, sink, big);
    using M2 = Message<std::shared_ptr<Record>, bool>;
    // The parameter types must match the callback's own: the shared_ptr arrives by const
    // reference, the bool by value.
    RegisterAll<M2::Callback, const std::shared_ptr<Record>&, bool>(m2, &M2::AddListener, sink, big);
    using M3 = Message<float, eng::Vector3, int>;
    RegisterAll<M3::Callback, float, eng::Vector3, int>(m3, &M3::AddListener, sink, big);

    Attempt<> a0;
    Attempt<int> a1;
    Attempt<std::shared_ptr<Record>, bool> a2;
    RegisterAll<Attempt<>::Listener>(a0, &Attempt<>::AddListener, sink, big);
    RegisterAll<Attempt<int>::Listener, int>(a1, &Attempt<int>::AddListener, sink, big);
    using A2 = Attempt<std::shared_ptr<Record>, bool>;
    RegisterAll<A2::Listener, const std::shared_ptr<Record>&, bool>(a2, &A2::AddListener, sink, big);
    a0.SetTryer({&sink, &Sink::Approve});
    a1.SetTryer([big](int v) { return v > 0 && !big.empty(); });
    a2.SetTryer([](const std::shared_ptr<Record>& r, bool) { return r != nullptr; });

    Activity act;
    act.AddStartTryer({&sink, &Sink::Approve});
    act.AddStopTryer([big] { return !big.empty(); });
    RegisterAll<Activity::Listener>(act, &Activity::AddStartListener, sink, big);
    RegisterAll<Activity::Listener>(act, &Activity::AddStopListener, sink, big);

    const auto record = std::make_shared<Record>();
    size_t allocations;
    // Combined with &=, so a single refusal in any pass leaves it false to the end.
    bool results = true;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) {
            m0.Send();
            m1.Send(i);
            m2.Send(record, true);
            m3.Send(1, {1, 2, 3}, i);
            results &= a0.Try();
            // Passes 1 rather than i, because the tryer wants v > 0 and would refuse the first
            // pass, where i is 0.
            results &= a1.Try(1);
            results &= a2.Try(record, false);
            // The order matters: Active() is expected true between the start and the stop, and the
            // ForceStop at the end of the pass lets the next TryStart begin from a stopped
            // activity.
            results &= act.TryStart();
            results &= act.Active();
            results &= act.TryStop();
            act.ForceStart();
            act.ForceStop();
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(results);
}

TEST(PrimitiveAllocations, SoundSelection) {
    std::vector<int> clips{1, 2, 3, 4};
    int last = -1;
    int sum = 0;
    size_t allocations;
    {
        test::AllocationCounter counter;
        for (auto m : {ItemSelection::Method::Random, ItemSelection::Method::RandomExcludeLast,
                       ItemSelection::Method::Sequence})
            for (int i = 0; i < 10; ++i) sum += *ItemSelection::Select(clips, last, m);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The clips are 1 to 4, so 30 picks add up to at least 30; a sum of 0 would mean nothing was
    // selected.
    EXPECT_GT(sum, 0);
}

TEST(PrimitiveAllocations, SpringSteps) {
    Spring spring(Spring::Type::DontUpdate, nullptr, eng::Vector3(0));
    spring.Adjust(Spring::Data::Default());
    spring.LerpSpeed = 10;
    size_t allocations;
    {
        test::AllocationCounter counter;
        // Adding the force and the final Reset are counted too, not just the 120 steps between
        // them.
        spring.AddForce(eng::Vector3(1, 2, 3), 50);
        for (int i = 0; i < 120; ++i) {
            spring.StepPhysics();
            spring.StepFrame();
        }
        spring.Reset();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
}

TEST(PrimitiveAllocations, TheCounterSeesAllocations) {
    size_t allocations;
    {
        test::AllocationCounter counter;
        auto p = std::make_unique<int>(1);
        Value<float> v;
        v.AddChangeListener(Value<float>::Listener([](float) {}));  // registering may allocate
        allocations = counter.Count();
    }
    // make_unique accounts for one allocation, so reaching 2 needs at least one more from the
    // Value or its listener.
    EXPECT_GE(allocations, 2u);
}

}  // namespace
}  // namespace Tavrin
