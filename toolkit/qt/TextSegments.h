#pragma once

// The segments of a text that assistive technology reads by: characters as the user sees them
// (grapheme clusters), words and sentences by the Unicode rules, and paragraphs between line
// breaks. Each is found from a window round the offset that grows only as far as the segment
// reaches, so that a call on a text of many megabytes costs what the segment is long.

#include <QStringView>
#include <QTextBoundaryFinder>
#include <optional>

namespace TextSegments {

struct TSegment {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TSegment&) const = default;
};

// The segment of kind (Grapheme, Word or Sentence) holding the character at offset, or the last
// segment when offset is the text's end; {0, 0} for an empty text. Words alternate with the runs
// between them, as QTextBoundaryFinder finds them.
TSegment At(QStringView text, qsizetype offset, QTextBoundaryFinder::BoundaryType kind);

// The code point that starts at text[i]: a surrogate pair is one, of length 2.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length);

// Whether unit ends a paragraph: a line break, or a paragraph separator (U+2029), which the text
// keeps as it was given. A line separator (U+2028) breaks only the line.
inline bool EndsParagraph(char16_t unit) {
    return unit == u'\n' || unit == u'\u2029';
}
inline bool EndsParagraph(QChar c) {
    return EndsParagraph(c.unicode());
}

// Whether offset falls between the two halves of a surrogate pair.
inline bool SplitsPair(QStringView text, qsizetype offset) {
    return offset > 0 && offset < text.size() && text[offset].isLowSurrogate() &&
           text[offset - 1].isHighSurrogate();
}

// The start of the grapheme (the character as a user sees it) holding offset: offset itself
// where a grapheme starts, and at either end of text.
qsizetype GraphemeStart(QStringView text, qsizetype offset);

// Whether a grapheme starts at a character at after one before, whatever precedes them: at
// joins nothing before it (Latin before the combining marks, CJK, most emoji) and before is
// neither a joiner nor a character that joins what follows (U+0600 and the like).
bool StartsGrapheme(char32_t before, char32_t at);

// The paragraph (line between line breaks or paragraph separators) around offset, without its
// line break; with a reach, no more than that many units on either side of offset.
TSegment ParagraphAround(QStringView text, qsizetype offset, qsizetype reach = -1);

// Whether a paragraph goes from right to left: its first letter with a direction is Hebrew or
// Arabic. FirstDirection tells the same of text's first such letter, or nothing without one.
bool RightToLeft(QStringView paragraph);
std::optional<bool> FirstDirection(QStringView text);

// The paragraph holding offset, with the line break that ends it.
TSegment Paragraph(QStringView text, qsizetype offset);

} // namespace TextSegments
