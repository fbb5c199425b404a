// The line table against a plain vector of starts: any mix of lines replaced, added, taken
// away and shifted, in whatever order and place, gives the same starts and the same look-ups.

#include "editor/LineStarts.h"

#include "Choices.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Ascending starts strictly between low and high, count of them or as many as fit.
std::vector<std::size_t> StartsBetween(TChoices& choices, std::size_t low, std::size_t high,
                                       std::size_t count) {
    std::vector<std::size_t> starts;
    for (std::size_t at = low; starts.size() < count && at + 1 < high;) {
        at += 1 + choices.Below(std::min<std::size_t>(high - at - 1, 40));
        if (at < high) {
            starts.push_back(at);
        }
    }
    return starts;
}

TEST(LineStarts, EditsAnywhereGiveThePlainVectorsStarts) {
    for (const std::uint32_t seed : Seeds(200)) {
        TChoices choices(seed, std::size_t{1} << 20);
        std::vector<std::size_t> model{0};
        TLineStarts starts;
        for (int step = 0; step < 300; ++step) {
            // Lines [first, last) replaced by new ones, the lines after moving by delta: most
            // near the last edit, as typing goes, some anywhere.
            const std::size_t first = 1 + choices.Below(model.size());
            const std::size_t last =
                first + choices.Below(std::min<std::size_t>(model.size() - first, 5) + 1);
            const std::size_t low = model[first - 1];
            const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(choices.Below(60)) - 20;
            // Room for the new lines between the line before and the first one after, moved.
            const std::size_t next = last < model.size() ? model[last] : low + 200;
            if (static_cast<std::ptrdiff_t>(next) + delta <= static_cast<std::ptrdiff_t>(low) + 1) {
                continue;
            }
            const std::size_t high =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(next) + delta);
            const std::vector<std::size_t> with =
                StartsBetween(choices, low, high, choices.Below(8));
            std::vector<std::size_t> expected(model.begin(),
                                              model.begin() + static_cast<std::ptrdiff_t>(first));
            expected.insert(expected.end(), with.begin(), with.end());
            for (std::size_t line = last; line < model.size(); ++line) {
                expected.push_back(
                    static_cast<std::size_t>(static_cast<std::ptrdiff_t>(model[line]) + delta));
            }
            starts.Replace(first, last, with, delta);
            model = expected;
            ASSERT_EQ(starts.size(), model.size()) << "seed " << seed << ", step " << step;
            ASSERT_EQ(starts.ToVector(), model) << "seed " << seed << ", step " << step;
            const std::size_t position = choices.Below(model.back() + 50);
            ASSERT_EQ(starts.FirstAfter(position),
                      static_cast<std::size_t>(
                          std::upper_bound(model.begin(), model.end(), position) - model.begin()));
            ASSERT_EQ(starts.FirstAtOrAfter(position),
                      static_cast<std::size_t>(
                          std::lower_bound(model.begin(), model.end(), position) - model.begin()));
        }
    }
}

TEST(LineStarts, GrowsLineByLineAndShrinksBack) {
    TLineStarts starts;
    std::vector<std::size_t> model{0};
    for (std::size_t line = 1; line < 5000; ++line) {
        starts.push_back(3 * line);
        model.push_back(3 * line);
    }
    starts.Replace(10, 10, std::vector<std::size_t>{}, 7); // every line from the tenth on moves
    for (std::size_t line = 10; line < model.size(); ++line) {
        model[line] += 7;
    }
    while (model.size() > 1) {
        ASSERT_EQ(starts.back(), model.back());
        starts.pop_back();
        model.pop_back();
    }
    EXPECT_EQ(starts.ToVector(), model);
}

} // namespace
