#pragma once
#include <cstddef>

namespace Tavrin::test {

// Counts heap allocations made on this thread while an instance lives. Global operator new is
// replaced in the programs that link this; so are malloc and its kin (which Bullet and the C
// libraries call), except under a sanitizer that brings its own.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

    // Whether calls to malloc are counted as well as operator new.
    static bool CountsMalloc();
    // Writes the stack of every counted allocation to stderr (module+offset frames, "--" after each).
    static void TraceStacks(bool on);

private:
    std::size_t m_Start;
    bool m_WasCounting;
};

}  // namespace Tavrin::test
