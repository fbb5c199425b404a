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

// The words of a run of Han characters by the dictionary: offsets from the run's start, its
// ends left out.
std::vector<qsizetype> ByDictionary(UBreakIterator* iterator, QStringView run) {
    std::vector<qsizetype> inside;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, reinterpret_cast<const UChar*>(run.utf16()),
                 static_cast<int32_t>(run.size()), &status);
    if (U_FAILURE(status)) {
        return inside;
    }
    for (int32_t at = ubrk_next(iterator); at != UBRK_DONE && at < run.size();
         at = ubrk_next(iterator)) {
        inside.push_back(at);
    }
    return inside;
}

// The boundaries by the Unicode rules, with each run of Han characters cut into its words.
std::vector<TBoundary> WithChineseWords(UBreakIterator* iterator, QStringView text) {
    const std::vector<TBoundary> byRules = ByUnicodeRules(text);
    std::vector<TBoundary> boundaries;
    std::size_t r = 0; // the first boundary by the rules not yet passed
    for (qsizetype i = 0; i < text.size();) {
        if (!IsHan(text[i].unicode())) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsHan(text[end].unicode())) {
            ++end;
        }
        for (; r < byRules.size() && byRules[r].Offset < i; ++r) {
            boundaries.push_back(byRules[r]);
        }
        const bool wordBefore = r < byRules.size() && byRules[r].Offset == i && byRules[r].EndsWord;
        boundaries.push_back({i, true, wordBefore});
        for (const qsizetype inside : ByDictionary(iterator, text.sliced(i, end - i))) {
            boundaries.push_back({i + inside, true, true});
        }
        for (; r < byRules.size() && byRules[r].Offset < end; ++r) {
        }
        bool wordAfter = end < text.size() && text[end].isLetterOrNumber();
        if (r < byRules.size() && byRules[r].Offset == end) {
            wordAfter = byRules[r].StartsWord;
            ++r;
        }
        boundaries.push_back({end, wordAfter, true});
        i = end;
    }
    for (; r < byRules.size(); ++r) {
        boundaries.push_back(byRules[r]);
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
            return WithChineseWords(iterator, text);
        }
    }
    return ByUnicodeRules(text);
}

} // namespace WordBreaks
