#include "TextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// How far around a position the rules look: far more than any grapheme or word a box shows.
constexpr qsizetype kGraphemeReach = 64;
constexpr qsizetype kWordReach = 1024;

// The text from start to end, searched by type: positions it gives are offsets from start.
class Window {
public:
    Window(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype start, qsizetype end)
        : start_(start), finder_(type, text.data() + start, end - start, nullptr, 0) {}

    void SetPosition(qsizetype position) { finder_.setPosition(position - start_); }
    qsizetype Position() const { return start_ + finder_.position(); }
    bool AtBoundary() const { return finder_.isAtBoundary(); }
    QTextBoundaryFinder::BoundaryReasons Reasons() const { return finder_.boundaryReasons(); }
    // The next or previous boundary, or -1 at the window's edge.
    qsizetype Next() { return Absolute(finder_.toNextBoundary()); }
    qsizetype Previous() { return Absolute(finder_.toPreviousBoundary()); }

private:
    qsizetype Absolute(qsizetype offset) const { return offset < 0 ? -1 : start_ + offset; }

    qsizetype start_;
    QTextBoundaryFinder finder_;
};

bool IsLineStart(QStringView text, qsizetype position) {
    return position == 0 || text[position - 1] == u'\n';
}

} // namespace

namespace TextBoundaries {

qsizetype NextGrapheme(QStringView text, qsizetype position) {
    if (position >= text.size()) {
        return text.size();
    }
    const qsizetype end = std::min(text.size(), position + kGraphemeReach);
    Window window(QTextBoundaryFinder::Grapheme, text, position, end);
    window.SetPosition(position);
    const qsizetype next = window.Next();
    return next < 0 ? end : next;
}

qsizetype PreviousGrapheme(QStringView text, qsizetype position) {
    if (position <= 0) {
        return 0;
    }
    const qsizetype start = std::max<qsizetype>(0, position - kGraphemeReach);
    Window window(QTextBoundaryFinder::Grapheme, text, start, position);
    window.SetPosition(position);
    const qsizetype previous = window.Previous();
    return previous < 0 ? start : previous;
}

qsizetype NextWordStart(QStringView text, qsizetype position) {
    const qsizetype end = std::min(text.size(), position + kWordReach);
    if (position >= end) {
        return end;
    }
    Window window(QTextBoundaryFinder::Word, text, position, end);
    window.SetPosition(position);
    for (qsizetype next = window.Next(); next >= 0 && next < end; next = window.Next()) {
        if (window.Reasons().testFlag(QTextBoundaryFinder::StartOfItem) ||
            IsLineStart(text, next)) {
            return next;
        }
    }
    return end;
}

qsizetype PreviousWordStart(QStringView text, qsizetype position) {
    const qsizetype start = std::max<qsizetype>(0, position - kWordReach);
    if (position <= start) {
        return start;
    }
    Window window(QTextBoundaryFinder::Word, text, start, position);
    window.SetPosition(position);
    for (qsizetype previous = window.Previous(); previous > start; previous = window.Previous()) {
        if (window.Reasons().testFlag(QTextBoundaryFinder::StartOfItem) ||
            IsLineStart(text, previous)) {
            return previous;
        }
    }
    return start;
}

std::pair<qsizetype, qsizetype> ParagraphAt(QStringView text, qsizetype position, qsizetype reach) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype first = reach < 0 ? 0 : std::max<qsizetype>(0, position - reach);
    const qsizetype last = reach < 0 ? text.size() : std::min(text.size(), position + reach);
    const QStringView before = text.mid(first, position - first);
    const QStringView after = text.mid(position, last - position);
    const qsizetype lineBreakBefore = before.lastIndexOf(u'\n');
    const qsizetype lineBreakAfter = after.indexOf(u'\n');
    return {lineBreakBefore < 0 ? first : first + lineBreakBefore + 1,
            lineBreakAfter < 0 ? last : position + lineBreakAfter};
}

std::pair<qsizetype, qsizetype> WordAt(QStringView text, qsizetype position) {
    const auto [paragraphStart, paragraphEnd] = ParagraphAt(text, position, kWordReach);
    if (paragraphStart == paragraphEnd) {
        return {position, position};
    }
    // Right of a line's end the character before is meant.
    const qsizetype at = std::min(position, paragraphEnd - 1);
    const qsizetype start = std::max(paragraphStart, at - kWordReach);
    const qsizetype end = std::min(paragraphEnd, at + kWordReach);
    Window window(QTextBoundaryFinder::Word, text, start, end);
    window.SetPosition(at);
    const qsizetype wordStart = window.AtBoundary() ? at : window.Previous();
    window.SetPosition(at);
    const qsizetype wordEnd = window.Next();
    return {wordStart < 0 ? start : wordStart, wordEnd < 0 ? end : wordEnd};
}

} // namespace TextBoundaries
