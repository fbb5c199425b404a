/*
 * Measures characters and shaped runs through the caller's functions and remembers the answers.
 * Advance falls back to Measure for a character its page lacks; Shaped looks a run up first, and
 * on a miss shares its measured width out by what Advance gives each character.
 */
#include "CharacterWidths.h"

#include "Utf16.h"

#include <algorithm>
#include <limits>

// measure_ and pages_ are declared before tabStop_, so Advance can already measure the digit here.
TCharacterWidths::TCharacterWidths(std::function<int(char32_t)> measure, TRunMeasure measureRun,
                                   bool plainAscii, int tabStop)
    : measure_(std::move(measure)), measureRun_(std::move(measureRun)),
      pages_((kLastCharacter >> kPageBits) + 1),
      tabStop_(tabStop > 0 ? tabStop : 8 * Advance(U'0', 0)), plainAscii_(plainAscii) {
    // Advance computes x % tabStop_, so a zero from a digit without width must not stay.
    if (tabStop_ <= 0) {
        tabStop_ = 8;
    }
    ascii_.fill(-1);
    if (plainAscii_) {
        for (char32_t c = U' '; c < 0x7F; ++c) {
            ascii_[c] = static_cast<std::int16_t>(Advance(c, 0));
        }
    }
}

int TCharacterWidths::Measure(char32_t c) const {
    std::unique_ptr<TPage>& page = pages_[c >> kPageBits];
    if (page == nullptr) {
        page = std::make_unique<TPage>();
        page->fill(-1);
    }
    ++measurements_;
    // A negative width would read as not yet measured.
    const int width = std::clamp(measure_(c), 0, int{std::numeric_limits<std::int16_t>::max()});
    (*page)[c & kPageMask] = static_cast<std::int16_t>(width);
    return width;
}

const TCharacterWidths::TShapedRun& TCharacterWidths::Shaped(std::u16string_view run) const {
    constexpr std::size_t kMostRuns = 1 << 16;
    runKey_.assign(run);
    if (const auto found = runs_.find(runKey_); found != runs_.end()) {
        return found->second;
    }
    ++measurements_;
    const TRunWidth measured = measureRun_(run);
    const long long total = measured.Width;
    std::vector<int> alone(run.size(), 0);
    long long sum = 0;
    for (std::size_t k = 0; k < run.size();) {
        std::size_t length = 1;
        alone[k] = Advance(CharacterAt(run, k, length), 0);
        sum += alone[k];
        k += length;
    }
    std::vector<int> advances(run.size(), 0);
    long long before = 0;
    for (std::size_t k = 0; k < run.size(); ++k) {
        // Differences of rounded-down running totals add up to exactly total: 10 over widths 3, 3,
        // 3 gives 3, 3, 4.
        advances[k] =
            static_cast<int>(sum > 0 ? total * (before + alone[k]) / sum - total * before / sum
                                     : (k == 0 ? total : 0));
        before += alone[k];
    }
    // Clearing ends the references returned earlier; adding alone keeps them valid.
    if (runs_.size() >= kMostRuns) {
        runs_.clear();
    }
    return runs_.emplace(runKey_, TShapedRun{std::move(advances), std::max(0, measured.Overhang)})
        .first->second;
}
