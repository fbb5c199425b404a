#pragma once

// Allocations made to fail on purpose: after a given number more succeed, every operator new
// throws std::bad_alloc until the failures stop; or just the next allocation of more than some
// size, once. Replaces the global operator new, so a program includes this header in one file
// only.

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationFailures {

// How many allocations still succeed, or -1 while none fail; only those of more than failAbove
// bytes count, and with failOnce the first failure ends the failures.
inline std::atomic<long> succeedingAllocations{-1};
inline std::atomic<std::size_t> failAbove{0};
inline std::atomic<bool> failOnce{false};
// How many allocations have failed so far, and how many bytes all of them asked for.
inline std::atomic<long> failures{0};
inline std::atomic<std::size_t> bytesAllocated{0};

// While one lives, allocations fail after `succeeding` more have succeeded.
class TFailing {
public:
    explicit TFailing(long succeeding) { succeedingAllocations = succeeding; }
    ~TFailing() {
        succeedingAllocations = -1;
        failAbove = 0;
        failOnce = false;
    }
    TFailing(const TFailing&) = delete;
    TFailing& operator=(const TFailing&) = delete;
};

// While one lives, the first allocation of more than bytes fails, and only that one.
class TFailingOnceAbove : public TFailing {
public:
    explicit TFailingOnceAbove(std::size_t bytes) : TFailing(-1) {
        failAbove = bytes;
        failOnce = true;
        succeedingAllocations = 0;
    }
};

} // namespace AllocationFailures

// The memory comes from malloc and goes back to free, which GCC cannot see through new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    AllocationFailures::bytesAllocated += size;
    long left = AllocationFailures::succeedingAllocations.load();
    while (left >= 0 && size > AllocationFailures::failAbove) {
        if (left == 0) {
            if (!AllocationFailures::failOnce ||
                AllocationFailures::succeedingAllocations.exchange(-1) == 0) {
                ++AllocationFailures::failures;
                throw std::bad_alloc();
            }
            break;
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
