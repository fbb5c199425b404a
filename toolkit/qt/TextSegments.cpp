#include "TextSegments.h"

#include "WordBreaks.h"

#include <QChar>
#include <algorithm>
#include <optional>

namespace TextSegments {

namespace {

// Characters on either side of the offset that the first window holds.
constexpr qsizetype kFirstReach = 64;
// The Unicode rules decide a boundary from a few characters round it: one found this close to
// a window's edge, where the text goes on beyond it, may be the window's and not the text's.
constexpr qsizetype kContext = 8;

char32_t CodePointBefore(QStringView text, qsizetype i, qsizetype& length) {
    if (text[i - 1].isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(text[i - 2], text[i - 1]);
    }
    length = 1;
    return text[i - 1].unicode();
}

// Characters whose boundaries the rules decide from afar: marks and format characters, of
// which a run belongs to the character before it, and regional indicators, which pair up into
// flags counted from the start of their run.
bool Joins(char32_t c) {
    if (c >= 0x1F1E6 && c <= 0x1F1FF) {
        return true;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// A window's start moved back past any run of joining characters to the character they join,
// and its end on past such a run and one character more, whole surrogate pairs always.
qsizetype BackOverJoiners(QStringView text, qsizetype low) {
    if (SplitsPair(text, low)) {
        --low;
    }
    qsizetype length = 1;
    while (low > 0 && Joins(CodePointBefore(text, low, length))) {
        low -= length;
    }
    if (low > 0) {
        CodePointBefore(text, low, length);
        low -= length;
    }
    return low;
}

qsizetype OnOverJoiners(QStringView text, qsizetype high) {
    if (SplitsPair(text, high)) {
        ++high;
    }
    qsizetype length = 1;
    while (high < text.size() && Joins(CodePointAt(text, high, length))) {
        high += length;
    }
    if (high < text.size()) {
        CodePointAt(text, high, length);
        high += length;
    }
    return high;
}

// A sentence window's end moved on past what is no letter (up to a line break), and past the
// letter after it: whether a sentence ends after a full stop depends on whether the next letter
// is a small one, however far on it is.
qsizetype OnToALetter(QStringView text, qsizetype high) {
    qsizetype length = 1;
    while (high < text.size() && text[high] != u'\n' &&
           !QChar::isLetter(CodePointAt(text, high, length))) {
        high += length;
    }
    return OnOverJoiners(text, high);
}

// Characters between which a grapheme always ends, whatever stands around them: Latin before
// the combining marks, CJK punctuation, kana and ideographs, full-width forms, and the emoji
// but for their skin tones and the regional indicators. Neither joins with what follows nor
// with what comes before.
bool IsSimple(char32_t c) {
    return (c < 0x300 && c != U'\r' && c != U'\n') || (c >= 0x3000 && c < 0x302A) ||
           (c >= 0x3030 && c < 0x3099) || (c >= 0x309B && c < 0x3100) ||
           (c >= 0x4E00 && c < 0xA000) || (c >= 0xFF01 && c < 0xFF9E) ||
           (c >= 0x1F300 && c < 0x1F3FB) || (c >= 0x1F400 && c < 0x1FB00) ||
           (c >= 0x20000 && c < 0x40000);
}

// The segment of kind holding the character at offset in window, taken as a whole text.
TSegment SegmentIn(QTextBoundaryFinder::BoundaryType kind, QStringView window, qsizetype offset) {
    QTextBoundaryFinder finder(kind, window);
    finder.setPosition(offset);
    qsizetype start = offset;
    if (!finder.isAtBoundary()) {
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    }
    finder.setPosition(offset);
    qsizetype end = finder.toNextBoundary();
    if (end < 0) {
        end = window.size();
    }
    return {start, end};
}

// The word, or run between words, holding the character at offset in window.
TSegment WordIn(QStringView window, qsizetype offset) {
    const std::vector<WordBreaks::TBoundary> boundaries = WordBreaks::Find(window);
    const auto after = std::upper_bound(
        boundaries.begin(), boundaries.end(), offset,
        [](qsizetype at, const WordBreaks::TBoundary& boundary) { return at < boundary.Offset; });
    const qsizetype start = after == boundaries.begin() ? 0 : (after - 1)->Offset;
    const qsizetype end = after == boundaries.end() ? window.size() : after->Offset;
    return {start, end};
}

bool IsRegionalIndicator(QStringView text, qsizetype i) {
    return i >= 0 && i + 1 < text.size() && text[i] == QChar(0xD83C) &&
           text[i + 1] >= QChar(0xDDE6) && text[i + 1] <= QChar(0xDDFF);
}

// The run of regional indicators that holds the one at at, from its start to its end.
TSegment RunOfFlags(QStringView text, qsizetype at) {
    qsizetype start = at;
    while (IsRegionalIndicator(text, start - 2)) {
        start -= 2;
    }
    qsizetype end = at + 2;
    while (IsRegionalIndicator(text, end)) {
        end += 2;
    }
    return {start, end};
}

// The flag that holds the regional indicator at at: they pair up from the start of their run.
TSegment FlagAt(TSegment run, qsizetype at) {
    const qsizetype start = run.Start + (at - run.Start) / 4 * 4;
    return {start, std::min(start + 4, run.End)};
}

// The regional indicator at inside, or the one just before it where inside is right after
// one; -1 where there is none.
qsizetype IndicatorAtOrBefore(QStringView text, qsizetype inside) {
    if (IsRegionalIndicator(text, inside)) {
        return inside;
    }
    return IsRegionalIndicator(text, inside - 1) ? inside - 1 : -1;
}

// The grapheme at inside, when inside is in a flag inside a run of them, away from either end,
// where a mark may join the run: found without the finder.
std::optional<TSegment> FlagWithinRun(QStringView text, qsizetype inside) {
    const qsizetype at = IndicatorAtOrBefore(text, inside);
    if (at < 0) {
        return std::nullopt;
    }
    const TSegment run = RunOfFlags(text, at);
    const TSegment flag = FlagAt(run, at);
    // A flag with more of the run after it.
    if (flag.Start == run.Start || flag.End + 2 > run.End) {
        return std::nullopt;
    }
    return flag;
}

// At, as the finder finds the segment in a window that grows until the text beyond it cannot
// change the segment.
TSegment FoundAt(QStringView text, qsizetype inside, QTextBoundaryFinder::BoundaryType kind) {
    const qsizetype size = text.size();
    for (qsizetype reach = kFirstReach;; reach *= 4) {
        // A grapheme never reaches over a line break, and the finder is shown its paragraph
        // alone (with the break that ends it), as a standard box lays out each paragraph by
        // itself: Qt's finder (6.4) cuts whatever follows a run of Devanagari, up to the next
        // letter of another script, into single code units, emoji and all, across line breaks.
        qsizetype floor = 0;
        qsizetype ceiling = size;
        if (kind == QTextBoundaryFinder::Grapheme) {
            const TSegment paragraph = ParagraphAround(text, inside, reach);
            if (paragraph.Start > 0 && EndsParagraph(text[paragraph.Start - 1])) {
                floor = paragraph.Start;
            }
            if (paragraph.End < size && EndsParagraph(text[paragraph.End])) {
                ceiling = paragraph.End + 1;
            }
        }
        const qsizetype low =
            std::max(floor, BackOverJoiners(text, std::max<qsizetype>(floor, inside - reach)));
        qsizetype high =
            std::min(ceiling, OnOverJoiners(text, std::min(ceiling, inside + 1 + reach)));
        if (kind == QTextBoundaryFinder::Sentence) {
            high = OnToALetter(text, high);
        }
        const auto [start, end] = kind == QTextBoundaryFinder::Word
                                      ? WordIn(text.sliced(low, high - low), inside - low)
                                      : SegmentIn(kind, text.sliced(low, high - low), inside - low);
        const bool startHolds = low == floor || start >= kContext;
        const bool endHolds = high == ceiling || end <= high - low - kContext;
        if (startHolds && endHolds) {
            return {low + start, low + end};
        }
    }
}

// The grapheme at inside as the finder found it, with the flags of a run of regional indicators
// paired from the run's start: Qt's finder (6.4) pairs those right after a pictograph from the
// second one on, and finds three graphemes in 😀🇨🇳.
TSegment PairFlags(QStringView text, qsizetype inside, TSegment found) {
    // The regional indicator at inside, or the last one before the mark or joiner at inside in
    // the grapheme found.
    qsizetype at = IndicatorAtOrBefore(text, inside);
    if (at < 0) {
        at = found.Start;
        if (!IsRegionalIndicator(text, at)) {
            return found;
        }
        while (at + 2 < inside && IsRegionalIndicator(text, at + 2)) {
            at += 2;
        }
    }
    const TSegment run = RunOfFlags(text, at);
    const TSegment flag = FlagAt(run, at);
    // At the run's ends, what the finder joins to its first and last halves (marks after it)
    // stays joined.
    const auto joined = [&](qsizetype half) {
        return half == inside ? found : FoundAt(text, half, QTextBoundaryFinder::Grapheme);
    };
    return {flag.Start == run.Start ? std::min(flag.Start, joined(run.Start).Start) : flag.Start,
            flag.End == run.End ? std::max(flag.End, joined(run.End - 2).End) : flag.End};
}

} // namespace

TSegment At(QStringView text, qsizetype offset, QTextBoundaryFinder::BoundaryType kind) {
    if (text.isEmpty()) {
        return {};
    }
    const qsizetype inside = std::clamp<qsizetype>(offset, 0, text.size() - 1);
    if (kind != QTextBoundaryFinder::Grapheme) {
        return FoundAt(text, inside, kind);
    }
    // Within a long run of flags, the finder would be shown all of it for each one.
    if (const std::optional<TSegment> flag = FlagWithinRun(text, inside)) {
        return *flag;
    }
    return PairFlags(text, inside, FoundAt(text, inside, kind));
}

bool StartsGrapheme(char32_t before, char32_t at) {
    // What joins the character after it (Unicode's Prepend), and the zero-width joiner.
    const bool prepends = (before >= 0x600 && before < 0x606) || before == 0x6DD ||
                          before == 0x70F || before == 0x890 || before == 0x891 ||
                          before == 0x8E2 || before == 0xD4E || before == 0x200D ||
                          (before >= 0x11000 && before < 0x12000);
    return IsSimple(at) && !prepends;
}

qsizetype GraphemeStart(QStringView text, qsizetype offset) {
    if (offset <= 0 || offset >= text.size()) {
        return std::clamp<qsizetype>(offset, 0, text.size());
    }
    qsizetype length = 1;
    if (!SplitsPair(text, offset) && IsSimple(CodePointBefore(text, offset, length)) &&
        IsSimple(CodePointAt(text, offset, length))) {
        return offset;
    }
    return At(text, offset, QTextBoundaryFinder::Grapheme).Start;
}

std::optional<bool> FirstDirection(QStringView text) {
    // Letters are read a character at a time, a surrogate pair whole (an emoji has no
    // direction, where either half alone would count as left to right), and those inside an
    // isolate (U+2066 to U+2069) do not count, as Qt's layout reads them.
    int isolates = 0;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        switch (QChar::direction(CodePointAt(text, i, length))) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            isolates = std::max(0, isolates - 1);
            break;
        case QChar::DirL:
            if (isolates == 0) {
                return false;
            }
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

bool RightToLeft(QStringView paragraph) {
    return FirstDirection(paragraph).value_or(false);
}

TSegment ParagraphAround(QStringView text, qsizetype offset, qsizetype reach) {
    const qsizetype at = std::clamp<qsizetype>(offset, 0, text.size());
    const qsizetype first = reach < 0 ? 0 : std::max<qsizetype>(0, at - reach);
    const qsizetype last = reach < 0 ? text.size() : std::min(text.size(), at + reach);
    // A paragraph ends at a line break or at a paragraph separator (U+2029), which the text
    // keeps as it was given.
    const QStringView before = text.sliced(first, at - first);
    const QStringView after = text.sliced(at, last - at);
    const qsizetype breakBefore =
        std::max(before.lastIndexOf(u'\n'), before.lastIndexOf(QChar::ParagraphSeparator));
    qsizetype breakAfter = after.indexOf(u'\n');
    if (const qsizetype separator = after.sliced(0, breakAfter < 0 ? after.size() : breakAfter)
                                        .indexOf(QChar::ParagraphSeparator);
        separator >= 0) {
        breakAfter = separator;
    }
    return {breakBefore < 0 ? first : first + breakBefore + 1,
            breakAfter < 0 ? last : at + breakAfter};
}

char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    length = 1;
    return text[i].unicode();
}

TSegment Paragraph(QStringView text, qsizetype offset) {
    const TSegment paragraph = ParagraphAround(text, offset);
    return {paragraph.Start, paragraph.End < text.size() ? paragraph.End + 1 : paragraph.End};
}

} // namespace TextSegments
