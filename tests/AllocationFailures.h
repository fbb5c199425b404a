#pragma once

// Allocations made to fail on purpose: after a given number more succeed, every operator new
// throws std::bad_alloc until the failures stop. Replaces the global operator new, so a program
// includes this header in one file only.

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationFailures {

// How many allocations still succeed, or -1 while none fail.
inline std::atomic<long> succeedingAllocations{-1};

// While one lives, allocations fail after `succeeding` more have succeeded.
class TFailing {
public:
    explicit TFailing(long succeeding) { succeedingAllocations = succeeding; }
    ~TFailing() { succeedingAllocations = -1; }
    TFailing(const TFailing&) = delete;
    TFailing& operator=(const TFailing&) = delete;
};

} // namespace AllocationFailures

// The memory comes from malloc and goes back to free, which GCC cannot see through new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    long left = AllocationFailures::succeedingAllocations.load();
    while (left >= 0) {
        if (left == 0) {
            throw std::bad_alloc();
        }
        if (AllocationFailures::succeedingAllocations.compare_exchange_weak(left, left - 1)) {
            break;
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
