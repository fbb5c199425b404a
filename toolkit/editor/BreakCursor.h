#pragma once

// The break opportunities of a long text, asked for in order as a wrap walks forward, found a
// window of text at a time so that the cost stays linear and an edit looks only near itself.

#include "LineBreaks.h"
#include "TextView.h"

#include <cstddef>
#include <string_view>
#include <vector>

// How many units past an offset the text can bear on whether a line may break there.
inline constexpr std::size_t kBreakLookahead = 16;

// Whether the breaks after p follow from the text from p on alone, and the breaks up to p from
// the text before p and a few units after it: the break finder started at p, or ended a little
// after it, gives the same breaks there as on the whole text.
bool StartsCleanly(const TTextView& text, std::size_t p);

// The offset, at or before p, from which the text decides the breaks after p: the latest point
// that starts cleanly, looked for a thousand units back, else about that far back.
std::size_t BreakContextStart(const TTextView& text, std::size_t p);

class TBreakCursor {
public:
    // Walks the break opportunities of text after offset from.
    TBreakCursor(const TTextView& text, const TLineBreaks& breaks, std::size_t from);

    // The latest offset in (after, at] before which a line may break, or after if there is
    // none. Neither after nor at may decrease from one call to the next; the text between calls
    // that skip ahead is never looked at.
    std::size_t LastBreak(std::size_t after, std::size_t at);

private:
    // Finds the breaks of the next stretch of text after known_, forgetting those up to after.
    void FindMore(std::size_t after);
    // Up to where the breaks of a window that ends at end can be trusted.
    std::size_t TrustedEnd(std::size_t end) const;

    TTextView text_;
    const TLineBreaks& breaks_;
    std::size_t known_;               // the breaks up to here are in found_ or forgotten
    std::vector<std::size_t> found_;  // offsets in text_, ascending
    std::vector<std::size_t> window_; // what breaks_ finds, offsets in its window
    std::u16string piece_;            // a window that lies on both sides of the text's gap
};
