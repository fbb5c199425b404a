#include "WordBreaks.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <memory>
#include <unicode/ubrk.h>

namespace WordBreaks {

namespace {

bool IsHan(char16_t unit) {
    // The unified ideographs and their extension A, and the compatibility ideographs; the
    // supplementary extensions are surrogate pairs, found by their high halves.
    return (unit >= 0x3400 && unit < 0xA000) || (unit >= 0xF900 && unit < 0xFB00) ||
           (unit >= 0xD840 && unit < 0xD8C0);
}

bool HasHan(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsHan(c.unicode()); });
}

std::vector<TBoundary> ByUnicodeRules(QStringView text) {
    std::vector<TBoundary> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), text.size(), nullptr, 0);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
        const QTextBoundaryFinder::BoundaryReasons reasons = finder.boundaryReasons();
        boundaries.push_back({at, reasons.testFlag(QTextBoundaryFinder::StartOfItem),
                              reasons.testFlag(QTextBoundaryFinder::EndOfItem)});
    }
    return boundaries;
}

struct TCloseIterator {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using TIterator = std::unique_ptr<UBreakIterator, TCloseIterator>;

// One iterator for the program's one thread: opening one loads the dictionaries.
UBreakIterator* ChineseIterator() {
    static const TIterator iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        TIterator opened(ubrk_open(UBRK_WORD, "zh", nullptr, 0, &status));
        return U_SUCCESS(status) ? std::move(opened) : TIterator();
    }();
    return iterator.get();
}

std::vector<TBoundary> ByDictionary(UBreakIterator* iterator, QStringView text) {
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, reinterpret_cast<const UChar*>(text.utf16()),
                 static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return ByUnicodeRules(text);
    }
    std::vector<TBoundary> boundaries{{0, false, false}};
    for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
        // The rule status tells what the segment that ends here is.
        const bool word = ubrk_getRuleStatus(iterator) >= UBRK_WORD_NONE_LIMIT;
        boundaries.back().StartsWord = word;
        boundaries.push_back({at, false, word});
    }
    return boundaries;
}

} // namespace

std::vector<TBoundary> Find(QStringView text) {
    if (text.isEmpty()) {
        return {};
    }
    if (HasHan(text)) {
        if (UBreakIterator* iterator = ChineseIterator()) {
            return ByDictionary(iterator, text);
        }
    }
    return ByUnicodeRules(text);
}

} // namespace WordBreaks
