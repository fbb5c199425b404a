#pragma once

// A stream of choices for a randomized property: seeded pseudo-random numbers for a bounded run
// in the unit tests, or a fuzzer's bytes for a long one, so that one property serves both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

class TChoices {
public:
    // count choices from a generator seeded with seed.
    TChoices(std::uint32_t seed, std::size_t count) : random_(seed), left_(count) {}
    // A choice for every few bytes, until they run out.
    explicit TChoices(std::span<const std::uint8_t> bytes) : bytes_(bytes), fromBytes_(true) {}

    bool More() const { return fromBytes_ ? !bytes_.empty() : left_ > 0; }

    // A number in [0, n), n > 0; 0 once the choices have run out.
    std::size_t Below(std::size_t n) {
        if (!More()) {
            return 0;
        }
        if (!fromBytes_) {
            --left_;
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
        }
        // As many bytes as n needs, so that a fuzzer's small change stays a small change.
        std::size_t value = 0;
        std::size_t range = 1;
        do {
            value = value << 8 | bytes_.front();
            bytes_ = bytes_.subspan(1);
            range <<= 8;
        } while (range < n && !bytes_.empty());
        return value % n;
    }

    // True one time in n.
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    template <class T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

private:
    std::mt19937 random_;
    std::size_t left_ = 0;
    std::span<const std::uint8_t> bytes_;
    bool fromBytes_ = false;
};

// The seeds a property runs from: 1 to bounded in the unit tests; by hand, ZORVANE_SEEDS=n runs
// n of them instead (a long run), and ZORVANE_SEED=s starts from s (just s, to reproduce a
// failure, unless ZORVANE_SEEDS says how many).
inline std::vector<std::uint32_t> Seeds(std::uint32_t bounded) {
    const char* seed = std::getenv("ZORVANE_SEED");
    const char* seeds = std::getenv("ZORVANE_SEEDS");
    const auto first = seed != nullptr ? static_cast<std::uint32_t>(std::stoul(seed)) : 1u;
    const auto count = seeds != nullptr  ? static_cast<std::uint32_t>(std::stoul(seeds))
                       : seed != nullptr ? 1u
                                         : bounded;
    std::vector<std::uint32_t> all;
    for (std::uint32_t i = 0; i < count; ++i) {
        all.push_back(first + i);
    }
    return all;
}
