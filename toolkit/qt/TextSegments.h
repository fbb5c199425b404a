#pragma once

// Pieces of a text in Qt's terms, for the box's front: a range of it, the paragraphs between
// line breaks, and which way a paragraph goes. Where characters, words and sentences start and
// end is the editing core's (TextRules).

#include "../editor/Utf16.h"

#include <QStringView>
#include <optional>

namespace TextSegments {

struct TSegment {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TSegment&) const = default;
};

// The code point that starts at text[i]: a surrogate pair is one, of length 2.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype& length);

// Whether unit ends a paragraph: a line break, or a paragraph separator (U+2029), which the text
// keeps as it was given. A line separator (U+2028) breaks only the line.
inline bool EndsParagraph(QChar c) {
    return ::EndsParagraph(c.unicode());
}

// Whether offset falls between the two halves of a surrogate pair.
inline bool SplitsPair(QStringView text, qsizetype offset) {
    return offset > 0 && offset < text.size() && Utf16::IsLowSurrogate(text[offset].unicode()) &&
           Utf16::IsHighSurrogate(text[offset - 1].unicode());
}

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
