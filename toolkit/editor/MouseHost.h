#pragma once

// What the mouse's rules ask of the front beyond the editor's text and caret (TEditingHost) and
// its lines (TLineLayout): where the text area is and which line a row of pixels shows, the
// desktop's mouse metrics, the input method's composition, selecting with the view following or
// staying, the primary selection, a drag of the selection, and the timer a drag past the edge
// scrolls by. Positions are in the text, points in the front's pixels.

#include "MouseEvent.h"

#include <cstddef>

class TMouseHost {
public:
    virtual ~TMouseHost() = default;

    virtual TMouseMetrics Metrics() const = 0;
    // The area the text is laid out in, and the frame around it: the area with its margins.
    virtual TPixelRect TextArea() const = 0;
    virtual TPixelRect Frame() const = 0;
    // The screen line a row of pixels at y shows (rows above the view count as the lines above
    // its top, within the lines there are); and whether point lies below the text's last line.
    virtual std::size_t LineAtY(int y) const = 0;
    virtual bool BelowTheText(TPoint point) const = 0;

    // How long the input method's composition is, 0 while it composes nothing.
    virtual std::size_t CompositionSize() const = 0;
    // Asks the input method to commit what it composes; whether it goes on composing even so.
    virtual bool InputMethodGoesOnComposing() = 0;
    // Ends the composition, what it composed committed or dropped.
    virtual void EndComposition() = 0;

    // Selects from anchor to caret, and moves the caret (extending the selection from its
    // anchor, at the end of the line above with atLineEnd); the view follows the caret or stays.
    virtual void Select(std::size_t anchor, std::size_t caret, bool viewFollows) = 0;
    virtual void MoveCaret(std::size_t position, bool extend, bool atLineEnd, bool viewFollows) = 0;

    // Whether the desktop has a primary selection; pastes it at the caret; offers the
    // selection as it.
    virtual bool HasPrimarySelection() const = 0;
    virtual void PastePrimarySelection() = 0;
    virtual void PublishPrimarySelection() = 0;
    // Drags the selection out, to be moved or copied wherever it is dropped.
    virtual void DragSelection() = 0;

    // Starts (or starts anew) the timer that hands TMouseGestures::AutoScrollTick its ticks,
    // after milliseconds; and stops it.
    virtual void StartAutoScrollTimer(int milliseconds) = 0;
    virtual void StopAutoScrollTimer() = 0;
};
