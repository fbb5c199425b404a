#include "TextSegments.h"

#include <QChar>
#include <algorithm>

namespace TextSegments {

namespace {

// Characters on either side of the offset that the first window holds.
constexpr qsizetype kFirstReach = 64;
// The Unicode rules decide a boundary from a few characters round it: one found this close to
// a window's edge, where the text goes on beyond it, may be the window's and not the text's.
constexpr qsizetype kContext = 8;

// The code point that starts or ends at text[i]: a surrogate pair is one, of length 2.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    length = 1;
    return text[i].unicode();
}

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
    if (low > 0 && low < text.size() && text[low].isLowSurrogate() &&
        text[low - 1].isHighSurrogate()) {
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
    if (high > 0 && high < text.size() && text[high].isLowSurrogate() &&
        text[high - 1].isHighSurrogate()) {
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

// Characters between which a grapheme always ends: Latin before the combining marks, and the
// unified ideographs.
bool IsSimple(QChar c) {
    const char16_t unit = c.unicode();
    return (unit < 0x300 && unit != u'\r' && unit != u'\n') || (unit >= 0x4E00 && unit < 0xA000);
}

} // namespace

TSegment At(QStringView text, qsizetype offset, QTextBoundaryFinder::BoundaryType kind) {
    const qsizetype size = text.size();
    if (size == 0) {
        return {};
    }
    const qsizetype inside = std::clamp<qsizetype>(offset, 0, size - 1);
    for (qsizetype reach = kFirstReach;; reach *= 4) {
        const qsizetype low = BackOverJoiners(text, std::max<qsizetype>(0, inside - reach));
        const qsizetype high = OnOverJoiners(text, std::min(size, inside + 1 + reach));
        QTextBoundaryFinder finder(kind, text.sliced(low, high - low));
        finder.setPosition(inside - low);
        qsizetype start = inside - low;
        if (!finder.isAtBoundary()) {
            start = std::max<qsizetype>(0, finder.toPreviousBoundary());
        }
        finder.setPosition(inside - low);
        qsizetype end = finder.toNextBoundary();
        if (end < 0) {
            end = high - low;
        }
        const bool startHolds = low == 0 || start >= kContext;
        const bool endHolds = high == size || end <= high - low - kContext;
        if (startHolds && endHolds) {
            return {low + start, low + end};
        }
    }
}

qsizetype GraphemeStart(QStringView text, qsizetype offset) {
    if (offset <= 0 || offset >= text.size()) {
        return std::clamp<qsizetype>(offset, 0, text.size());
    }
    if (IsSimple(text[offset - 1]) && IsSimple(text[offset])) {
        return offset;
    }
    return At(text, offset, QTextBoundaryFinder::Grapheme).Start;
}
TSegment ParagraphAround(QStringView text, qsizetype offset, qsizetype reach) {
    const qsizetype at = std::clamp<qsizetype>(offset, 0, text.size());
    const qsizetype first = reach < 0 ? 0 : std::max<qsizetype>(0, at - reach);
    const qsizetype last = reach < 0 ? text.size() : std::min(text.size(), at + reach);
    const qsizetype lineBreakBefore = text.sliced(first, at - first).lastIndexOf(u'\n');
    const qsizetype lineBreakAfter = text.sliced(at, last - at).indexOf(u'\n');
    return {lineBreakBefore < 0 ? first : first + lineBreakBefore + 1,
            lineBreakAfter < 0 ? last : at + lineBreakAfter};
}

TSegment Paragraph(QStringView text, qsizetype offset) {
    const TSegment paragraph = ParagraphAround(text, offset);
    return {paragraph.Start, paragraph.End < text.size() ? paragraph.End + 1 : paragraph.End};
}

} // namespace TextSegments
