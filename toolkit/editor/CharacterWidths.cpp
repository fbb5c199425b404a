#include "CharacterWidths.h"

#include <algorithm>
#include <limits>

TCharacterWidths::TCharacterWidths(std::function<int(char32_t)> measure, TRunMeasure measureRun)
    : measure_(std::move(measure)), measureRun_(std::move(measureRun)),
      pages_((kLastCharacter >> kPageBits) + 1), tabStop_(8 * Advance(U'0', 0)) {
    if (tabStop_ <= 0) {
        tabStop_ = 8;
    }
}

int TCharacterWidths::Measure(char32_t c) const {
    std::unique_ptr<TPage>& page = pages_[c >> kPageBits];
    if (page == nullptr) {
        page = std::make_unique<TPage>();
        page->fill(-1);
    }
    const int width = std::clamp(measure_(c), 0, int{std::numeric_limits<std::int16_t>::max()});
    (*page)[c & kPageMask] = static_cast<std::int16_t>(width);
    return width;
}
