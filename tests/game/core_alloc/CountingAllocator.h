#pragma once
#include <cstddef>

namespace Tavrin::test {

// Counts heap allocations made on this thread while an instance lives (global operator new is replaced
// in this test program only).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t m_Start;
    bool m_WasCounting;
};

}  // namespace Tavrin::test
