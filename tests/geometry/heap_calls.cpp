#include "geometry/heap_calls.h"

#include <atomic>

namespace {

std::atomic<std::size_t> heap_calls{0};

}  // namespace

// The sanitizers bring heaps of their own, which these replacements would bypass.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVEL_FOREIGN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CORVEL_FOREIGN_HEAP 1
#endif
#endif

#if defined(__GLIBC__) && !defined(CORVEL_FOREIGN_HEAP)

// The C library's own entry points, which these replacements pass every call on to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

extern "C" void* malloc(std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    heap_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

namespace corvel::test {

bool Heap_Calls_Are_Counted() {
    return true;
}

}  // namespace corvel::test

#else

namespace corvel::test {

bool Heap_Calls_Are_Counted() {
    return false;
}

}  // namespace corvel::test

#endif

namespace corvel::test {

std::size_t Heap_Calls() {
    return heap_calls.load(std::memory_order_relaxed);
}

}  // namespace corvel::test
