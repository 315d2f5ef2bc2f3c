/*
 * Checks the callable wrapper Delegate: what it can be bound to, when two of them are equal, and
 * which inputs leave it empty. Targets are member functions with an object, free functions and
 * closures, and calls are checked through the state those targets change. Equality matters because
 * listeners elsewhere in these tests are removed by passing an equal delegate.
 */
#include "game/core/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tavrin {
namespace {

int g_FreeCalls = 0;
void FreeA(int v) {
    g_FreeCalls += v;
}
void FreeB(int v) {
    g_FreeCalls -= v;
}

struct Base {
    virtual ~Base() = default;
    int sum = 0;
    void Add(int v) { sum += v; }
    void Sub(int v) { sum -= v; }
    virtual void Virt(int v) { sum += 100 * v; }
    int Peek(int v) const { return sum + v; }
};
struct Other {
    virtual ~Other() = default;
    int x = 0;
};
// The Base part is not at offset 0, so Derived* and Base* to one object differ as raw addresses.
struct Derived : Other, Base {
    void Virt(int v) override { sum += 1000 * v; }
};

using D = Delegate<void(int)>;

TEST(Delegate, CallsEachKindOfTarget) {
    Base b;
    D(&b, &Base::Add)(3);
    EXPECT_EQ(b.sum, 3);

    Derived d;
    // Gives 1000 and not 100 although the pointer names Base::Virt. The object pointer must also
    // be adjusted to the Base part, or sum would be looked up at the wrong place.
    D(&d, &Base::Virt)(1);  // virtual dispatch reaches the override
    EXPECT_EQ(d.sum, 1000);

    g_FreeCalls = 0;
    D{&FreeA}(4);
    EXPECT_EQ(g_FreeCalls, 4);

    int seen = 0;
    D([&seen](int v) { seen = v; })(7);
    EXPECT_EQ(seen, 7);

    // A closure too big to live inline goes to the heap and survives its copies.
    std::string big(64, 'x');
    std::string got;
    Delegate<void(int)> heap([big, &got](int v) { got = big.substr(0, static_cast<size_t>(v)); });
    Delegate<void(int)> copy = heap;
    // Emptying the original first shows that the copy does not depend on it: the call with 3 still
    // takes three characters from the captured string.
    heap = nullptr;
    copy(3);
    EXPECT_EQ(got, "xxx");

    // Results pass through; an empty delegate answers the default.
    Delegate<int(int)> peek(&b, &Base::Peek);
    // b.sum is still 3 from the first call in this test, so Peek(1) gives 4.
    EXPECT_EQ(peek(1), 4);
    EXPECT_EQ(Delegate<int(int)>()(1), 0);
    EXPECT_FALSE(Delegate<bool()>()());
}

TEST(Delegate, EqualityIsSameTargetOnSameObject) {
    Base b1, b2;
    Derived d;
    // Guards the table row that compares a derived with a base pointer: if both addresses were the
    // same, that row would prove nothing.
    ASSERT_NE(static_cast<void*>(&d), static_cast<void*>(static_cast<Base*>(&d)));
    auto lambda = [](int) {};
    // A closure has no address to compare, so equality follows the delegate it was made in: a copy
    // is equal, while wrapping the same lambda a second time is not.
    const D closure(lambda);
    const D closureCopy = closure;
    // Just the addresses of these two serve as keys. With Keyed the key alone decides equality,
    // even when the closures behind it do different things.
    int key = 0, otherKey = 0;

    struct Case {
        const char* what;
        D a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same member, same object", {&b1, &Base::Add}, {&b1, &Base::Add}, true},
        {"same member, other object", {&b1, &Base::Add}, {&b2, &Base::Add}, false},
        {"other member, same object", {&b1, &Base::Add}, {&b1, &Base::Sub}, false},
        {"virtual member through derived and base pointer",
         {&d, &Base::Virt},
         {static_cast<Base*>(&d), &Base::Virt},
         true},
        {"same free function", {&FreeA}, {&FreeA}, true},
        {"other free function", {&FreeA}, {&FreeB}, false},
        {"free function vs member", {&FreeA}, {&b1, &Base::Add}, false},
        {"a closure and its copy", closure, closureCopy, true},
        {"two closures made from one lambda", D(lambda), D(lambda), false},
        {"keyed closures, same key", D::Keyed(&key, [](int) {}), D::Keyed(&key, [&b1](int v) { b1.Add(v); }),
         true},
        {"keyed closures, other key", D::Keyed(&key, lambda), D::Keyed(&otherKey, lambda), false},
        {"empty and empty", D(), D(nullptr), true},
        {"empty and bound", D(), {&FreeA}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST(Delegate, NullTargetsMakeEmptyDelegates) {
    // Typed nulls select the object and function constructors, where a plain nullptr would test
    // the empty delegate directly.
    Base* none = nullptr;
    void (*noFunction)(int) = nullptr;
    EXPECT_FALSE(static_cast<bool>(D(none, &Base::Add)));
    EXPECT_FALSE(static_cast<bool>(D(noFunction)));
    Base b;
    EXPECT_TRUE(static_cast<bool>(D(&b, &Base::Add)));
}

}  // namespace
}  // namespace Tavrin
