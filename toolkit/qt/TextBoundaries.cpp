#include "TextBoundaries.h"

#include "WordBreaks.h"

#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// How far around a position word motions and double-clicks look: far more than any word a box
// shows.
constexpr qsizetype kWordReach = 1024;

// The word boundaries of text from start to end: offsets in text, ascending.
class Window {
public:
    Window(QStringView text, qsizetype start, qsizetype end)
        : start_(start), boundaries_(WordBreaks::Find(text.sliced(start, end - start))) {}

    std::size_t Size() const { return boundaries_.size(); }
    qsizetype At(std::size_t i) const { return start_ + boundaries_[i].Offset; }
    bool StartsWord(std::size_t i) const { return boundaries_[i].StartsWord; }

private:
    qsizetype start_;
    std::vector<WordBreaks::TBoundary> boundaries_;
};

// Whether c makes its cluster one symbol that Backspace takes whole: a zero-width joiner, a
// variation selector, the keycap mark, a regional indicator, an emoji modifier (skin tone) or a
// tag.
bool IsSymbolPart(char32_t c) {
    return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 ||
           (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsLineStart(QStringView text, qsizetype position) {
    return position == 0 || text[position - 1] == u'\n';
}

// Whether a word motion stops at the boundary i of window: at a word's start or a line's, and
// never inside a character as the user sees it (a window cut in the middle of a surrogate pair
// or a run of flags sees other boundaries than the whole text).
bool IsWordStop(QStringView text, const Window& window, std::size_t i) {
    const qsizetype position = window.At(i);
    return (window.StartsWord(i) || IsLineStart(text, position)) &&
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

qsizetype BackspaceStart(QStringView text, qsizetype position) {
    const qsizetype grapheme = PreviousGrapheme(text, position);
    const QStringView cluster = text.sliced(grapheme, position - grapheme);
    const QList<uint> characters = cluster.toUcs4();
    if (characters.size() <= 1 || std::any_of(characters.begin(), characters.end(), [](uint c) {
            return IsSymbolPart(static_cast<char32_t>(c));
        })) {
        return grapheme;
    }
    // The last code point: both halves of a surrogate pair.
    const bool pair = position - 2 >= grapheme && text[position - 1].isLowSurrogate() &&
                      text[position - 2].isHighSurrogate();
    return position - (pair ? 2 : 1);
}

qsizetype NextWordStart(QStringView text, qsizetype position) {
    const qsizetype end = std::min(text.size(), position + kWordReach);
    if (position >= end) {
        return end;
    }
    const Window window(text, position, end);
    for (std::size_t i = 1; i < window.Size() && window.At(i) < end; ++i) {
        if (IsWordStop(text, window, i)) {
            return window.At(i);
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
    const Window window(text, start, position);
    for (std::size_t i = window.Size(); i-- > 0 && window.At(i) > start;) {
        if (window.At(i) < position && IsWordStop(text, window, i)) {
            return window.At(i);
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
    // Within the paragraph, and whole graphemes: Unicode's words can start or end inside one
    // (marks after a kept byte, a mark between regional indicators).
    const auto clipped = [&](TextSegments::TSegment segment) {
        const qsizetype start =
            TextSegments::GraphemeStart(text, std::max(segment.Start, paragraph.Start));
        qsizetype end = std::min(segment.End, paragraph.End);
        if (end < text.size() && TextSegments::GraphemeStart(text, end) != end) {
            end = TextSegments::At(text, end, QTextBoundaryFinder::Grapheme).End;
        }
        return TextSegments::TSegment{start, end};
    };
    const auto isWord = [&](TextSegments::TSegment segment) {
        return segment.Start < segment.End && text[segment.Start].isLetterOrNumber();
    };
    if (position < paragraph.End) {
        const TextSegments::TSegment here =
            TextSegments::At(text, position, QTextBoundaryFinder::Word);
        if (isWord(here) || position == paragraph.Start) {
            return clipped(here);
        }
    }
    // Between a word and what follows it, or right of a line's end, the word before is meant.
    const TextSegments::TSegment before =
        TextSegments::At(text, position - 1, QTextBoundaryFinder::Word);
    if (isWord(before)) {
        return clipped(before);
    }
    if (position == paragraph.End) {
        return {position, position}; // after a space or punctuation at a line's end: nothing
    }
    return clipped(TextSegments::At(text, position, QTextBoundaryFinder::Word));
}

} // namespace TextBoundaries
