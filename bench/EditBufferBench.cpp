// A run of Backspaces and a run of Deletes over the same text, each one undo step: the run's
// cost should grow with its length alike either way. Prints the median of several runs, in
// milliseconds, and their ratio.

#include "editor/EditBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kKeys = 200000;
constexpr int kRuns = 7;

double MedianMilliseconds(const std::function<void(TEditBuffer&)>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        TEditBuffer buffer;
        buffer.SetText(std::u16string(kKeys, u'x'));
        const auto start = std::chrono::steady_clock::now();
        run(buffer);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        if (buffer.Size() != 0 || !buffer.Undo() || buffer.Size() != kKeys) {
            std::fprintf(stderr, "the run did not take the whole text, in one step\n");
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    const double backspaces = MedianMilliseconds([](TEditBuffer& buffer) {
        for (std::size_t caret = kKeys; caret > 0; --caret) {
            buffer.Replace(caret - 1, caret, {}, TEditKind::Backspace);
        }
    });
    const double deletes = MedianMilliseconds([](TEditBuffer& buffer) {
        for (std::size_t left = kKeys; left > 0; --left) {
            buffer.Replace(0, 1, {}, TEditKind::Delete);
        }
    });
    std::printf("%zu Backspaces %.2f ms, %zu Deletes %.2f ms, ratio %.2f\n", kKeys, backspaces,
                kKeys, deletes, backspaces / deletes);
    return 0;
}
