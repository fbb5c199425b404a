#include "TextBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// How far around a position word motions and double-clicks look: far more than any word a box
// shows.
constexpr qsizetype kWordReach = 1024;

// The text from start to end, searched by type: positions it gives are offsets from start.
class Window {
public:
    Window(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype start, qsizetype end)
        : start_(start), finder_(type, text.data() + start, end - start, nullptr, 0) {}

    void SetPosition(qsizetype position) { finder_.setPosition(position - start_); }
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

// Whether a word motion stops at a boundary the finder gave for reasons: at a word's start or
// a line's, and never inside a character as the user sees it (a window cut in the middle of a
// surrogate pair or a run of flags sees other boundaries than the whole text).
bool IsWordStop(QStringView text, qsizetype position,
                QTextBoundaryFinder::BoundaryReasons reasons) {
    return (reasons.testFlag(QTextBoundaryFinder::StartOfItem) || IsLineStart(text, position)) &&
           TextSegments::GraphemeStart(text, position) == position;
}

} // namespace

namespace TextBoundaries {

qsizetype NextGrapheme(QStringView text, qsizetype position) {
    if (position >= text.size()) {
        return text.size();
    }
    return TextSegments::At(text, position, QTextBoundaryFinder::Grapheme).End;
}

qsizetype PreviousGrapheme(QStringView text, qsizetype position) {
    if (position <= 0) {
        return 0;
    }
    return TextSegments::At(text, position - 1, QTextBoundaryFinder::Grapheme).Start;
}

qsizetype NextWordStart(QStringView text, qsizetype position) {
    const qsizetype end = std::min(text.size(), position + kWordReach);
    if (position >= end) {
        return end;
    }
    Window window(QTextBoundaryFinder::Word, text, position, end);
    window.SetPosition(position);
    for (qsizetype next = window.Next(); next >= 0 && next < end; next = window.Next()) {
        if (IsWordStop(text, next, window.Reasons())) {
            return next;
        }
    }
    // No word starts so near: as far as the reach goes, on a character's start.
    const qsizetype stop = TextSegments::GraphemeStart(text, end);
    return stop > position ? stop : NextGrapheme(text, position);
}

qsizetype PreviousWordStart(QStringView text, qsizetype position) {
    const qsizetype start = std::max<qsizetype>(0, position - kWordReach);
    if (position <= start) {
        return start;
    }
    Window window(QTextBoundaryFinder::Word, text, start, position);
    window.SetPosition(position);
    for (qsizetype previous = window.Previous(); previous > start; previous = window.Previous()) {
        if (IsWordStop(text, previous, window.Reasons())) {
            return previous;
        }
    }
    return TextSegments::GraphemeStart(text, start);
}

TextSegments::TSegment WordAt(QStringView text, qsizetype position) {
    const TextSegments::TSegment paragraph =
        TextSegments::ParagraphAround(text, position, kWordReach);
    if (paragraph.Start == paragraph.End) {
        return {position, position};
    }
    // Right of a line's end the character before is meant.
    const qsizetype at = std::min(position, paragraph.End - 1);
    const TextSegments::TSegment word = TextSegments::At(text, at, QTextBoundaryFinder::Word);
    // Unicode's words can start or end inside a grapheme (marks after a kept byte, a mark
    // between regional indicators): a double-click selects whole graphemes.
    const qsizetype start =
        TextSegments::GraphemeStart(text, std::max(word.Start, paragraph.Start));
    qsizetype end = std::min(word.End, paragraph.End);
    if (end < text.size() && TextSegments::GraphemeStart(text, end) != end) {
        end = TextSegments::At(text, end, QTextBoundaryFinder::Grapheme).End;
    }
    return {start, end};
}

} // namespace TextBoundaries
