#pragma once

// Where words begin and end: by the Unicode rules (Qt's QTextBoundaryFinder), and within runs
// of Han characters by ICU's word break iterator, whose dictionary finds the words of Chinese
// (转换 / 为 / 十六 / 进制), where the Unicode rules alone would take a run of ideographs, a
// sentence, for one word. Word moves, deletes, double-clicks and a screen reader's words all
// come from here.

#include <QStringView>
#include <vector>

namespace WordBreaks {

// A place between two characters where a segment ends and the next begins; whether the segment
// after it is a word (letters, digits, ideographs) and whether the one before it was.
struct TBoundary {
    qsizetype Offset = 0;
    bool StartsWord = false;
    bool EndsWord = false;
};

// The boundaries of text, taken as a whole text of its own, in ascending order, from 0 to
// text.size() (both included; none for an empty text).
std::vector<TBoundary> Find(QStringView text);

} // namespace WordBreaks
