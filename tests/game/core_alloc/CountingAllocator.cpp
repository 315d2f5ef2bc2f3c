/*
 * Replaces the global operator new and delete to count heap allocations for as long as an
 * AllocationCounter is alive. All forms of new go through Allocate, and all forms of delete end in
 * free, which fits both malloc and aligned_alloc. The flag and the total are kept per thread, so a
 * counter sees only the work of its own thread.
 */
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_Counting = false;
thread_local std::size_t t_Allocations = 0;

void* Allocate(std::size_t size, std::size_t align) {
    if (t_Counting) ++t_Allocations;
    // malloc(0) may return null, which the throwing forms would take for a failure.
    if (size == 0) size = 1;
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 40 bytes at
    // alignment 32 become 64. The plain forms pass 0 and take the malloc branch.
    void* p = align > alignof(std::max_align_t)
                  ? std::aligned_alloc(align, (size + align - 1) / align * align)
                  : std::malloc(size);
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size, 0)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size, 0)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace Tavrin::test {

// The running total is never reset; the counter notes where it starts and Count takes the
// difference.
AllocationCounter::AllocationCounter() : m_Start(t_Allocations), m_WasCounting(t_Counting) {
    t_Counting = true;
}
AllocationCounter::~AllocationCounter() {
    // Putting back the earlier flag, instead of clearing it, keeps an enclosing counter running
    // after an inner one ends.
    t_Counting = m_WasCounting;
}
std::size_t AllocationCounter::Count() const {
    return t_Allocations - m_Start;
}

}  // namespace Tavrin::test
