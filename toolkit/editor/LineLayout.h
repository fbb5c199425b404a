#pragma once

// What the editing rules ask of the lines on screen, which a front lays out and measures: its
// screen lines, the x of a position on one and the position at an x, the view's top and its
// rows. Positions are in the text as shown (with what an input method composes in it), lines
// count screen lines from the text's first.

#include "TextView.h"

#include <cstddef>

class TLineLayout {
public:
    // A place on a line: a position, and whether the caret there shows at the end of the line
    // above (at a soft wrap) rather than at the start of its own.
    struct TPlace {
        std::size_t Position = 0;
        bool AtLineEnd = false;
    };

    virtual ~TLineLayout() = default;

    // The text as shown.
    virtual TTextView ShownView() const = 0;
    virtual std::size_t ScreenLineCount() const = 0;
    // Where line starts, and where it ends: before its line break if it has one.
    virtual std::size_t ScreenLineStart(std::size_t line) const = 0;
    virtual std::size_t ScreenLineEnd(std::size_t line) const = 0;
    // The screen line position is on (at a soft wrap, the lower one's start).
    virtual std::size_t ScreenLineOf(std::size_t position) const = 0;
    // Whether line ends where a paragraph was wrapped, not at a line break or the text's end.
    virtual bool EndsInSoftWrap(std::size_t line) const = 0;
    // Pixels from the start of line to position on it, and the place on line nearest to x.
    virtual double XOnLine(std::size_t line, std::size_t position) const = 0;
    virtual TPlace PlaceAtX(std::size_t line, double x) const = 0;
    // Whether the paragraph holding position goes from right to left.
    virtual bool ParagraphRightToLeft(std::size_t position) const = 0;

    // How many whole lines the view shows, the line at its top, and where line's row would
    // start on screen with top at the top of the view.
    virtual std::size_t LinesInView() const = 0;
    virtual std::size_t ViewTop() const = 0;
    virtual int RowTopWithTop(std::size_t line, std::size_t top) const = 0;
    // Makes the lines from before lines before the one holding position to after lines after it
    // exact, as they are to be shown (a layout may wrap far lines only while idle).
    virtual void WrapNear(std::size_t position, std::size_t before, std::size_t after) = 0;
};
