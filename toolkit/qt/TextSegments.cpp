#include "TextSegments.h"

#include <algorithm>

namespace TextSegments {

namespace {

// Characters on either side of the offset that the first window holds.
constexpr qsizetype kFirstReach = 64;
// The Unicode rules decide a boundary from a few characters round it: one found this close to
// a window's edge, where the text goes on beyond it, may be the window's and not the text's.
constexpr qsizetype kContext = 8;

} // namespace

TSegment At(QStringView text, qsizetype offset, QTextBoundaryFinder::BoundaryType kind) {
    const qsizetype size = text.size();
    if (size == 0) {
        return {};
    }
    const qsizetype inside = std::clamp<qsizetype>(offset, 0, size - 1);
    for (qsizetype reach = kFirstReach;; reach *= 4) {
        const qsizetype low = std::max<qsizetype>(0, inside - reach);
        const qsizetype high = std::min(size, inside + 1 + reach);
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
