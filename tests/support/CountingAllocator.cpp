/*
 * Replaces the global allocation functions so that a test can count how many allocations its own
 * thread makes. Each replacement reports to Note and then hands the request to the underlying
 * allocator. Note counts only while an AllocationCounter is active on the thread, and can also
 * print the call stack. Under AddressSanitizer the malloc family is left alone and only the
 * operator new and delete forms are replaced.
 */
#include "support/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GLOAMWICK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test is nested because a compiler without
// that macro could not parse it in the same condition.
#define GLOAMWICK_SANITIZED 1
#endif
#endif

#ifndef GLOAMWICK_SANITIZED
// glibc's own allocator under the names it exports for programs that replace malloc.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
#endif

namespace {
thread_local bool t_Counting = false;
thread_local std::size_t t_Allocations = 0;
// Set while a stack is being printed, so an allocation made by the printing itself does not start
// another trace and recurse without end.
thread_local bool t_Tracing = false;
bool g_Trace = false;

// The stack of a counted allocation, as module+offset lines for addr2line.
void Trace() {
    if (t_Tracing) return;
    t_Tracing = true;
    void* frames[32];
    const int n = ::backtrace(frames, 32);
    // Skips the two innermost frames, which belong to the counting code. The _fd variant writes
    // straight to the descriptor, whereas backtrace_symbols would allocate its result.
    if (n > 2) ::backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
    static const char kEnd[] = "--\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kEnd, sizeof kEnd - 1);
    t_Tracing = false;
}

inline void Note() {
    if (!t_Counting) return;
    ++t_Allocations;
    if (g_Trace) Trace();
}

#ifdef GLOAMWICK_SANITIZED
void* RawAlloc(std::size_t size, std::size_t align) {
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40
    // bytes at alignment 32 become (40 + 31) / 32 * 32 = 64. Plain new passes alignment 0 and
    // takes the malloc branch.
    return align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                             : std::malloc(size);
}
void RawFree(void* p) {
    std::free(p);
}
#else
void* RawAlloc(std::size_t size, std::size_t align) {
    // Goes to glibc directly; through the malloc defined below, one operator new would be counted
    // twice.
    return align > alignof(std::max_align_t) ? __libc_memalign(align, size) : __libc_malloc(size);
}
void RawFree(void* p) {
    __libc_free(p);
}
#endif

void* Allocate(std::size_t size, std::size_t align) {
    Note();
    // new must return a non-null pointer even for size 0, while malloc(0) may return null, which
    // the callers would take for out of memory.
    return RawAlloc(size == 0 ? 1 : size, align);
}
}  // namespace

#ifndef GLOAMWICK_SANITIZED
extern "C" {
void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Note();
    // Counts as one allocation even when the block is resized in place.
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Note();
    return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size) {
    Note();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    // Rejects alignments below the pointer size or not a power of two: 24 & 23 is 16, so 24 fails.
    // Errors are returned as the result, and a refused request is not counted.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Note();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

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
// All delete forms end in RawFree, which needs neither size nor alignment, since aligned and plain
// blocks are freed the same way.
void operator delete(void* p) noexcept {
    RawFree(p);
}
void operator delete[](void* p) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}

namespace Tavrin::test {

// Remembers the running total instead of resetting it, so counters can be nested: allocations
// inside an inner counter also count for the outer one.
AllocationCounter::AllocationCounter() : m_Start(t_Allocations), m_WasCounting(t_Counting) {
    t_Counting = true;
}
void AllocationCounter::TraceStacks(bool on) {
    if (on) {
        void* warm[1];
        ::backtrace(warm, 1);  // loads the unwinder now rather than inside a counted allocation
    }
    g_Trace = on;
}
AllocationCounter::~AllocationCounter() {
    // Restores the earlier state, so the end of an inner counter does not stop an outer one.
    t_Counting = m_WasCounting;
}
std::size_t AllocationCounter::Count() const {
    // If the total was 7 at construction and is 10 now, the answer is 3. The total is per thread,
    // so read it on the thread that made the counter.
    return t_Allocations - m_Start;
}
// Lets a test find out whether direct malloc calls are included or only operator new.
bool AllocationCounter::CountsMalloc() {
#ifdef GLOAMWICK_SANITIZED
    return false;
#else
    return true;
#endif
}

}  // namespace Tavrin::test
