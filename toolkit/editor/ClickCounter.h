#pragma once

// Tells single, double and triple clicks apart from the presses alone, by their times and
// points: a second press of the same button soon after the first and near it makes a double-
// click, and a press of the left button soon after a double-click and near it a triple-click;
// after a triple-click, the next press is a single click again.

#include "MouseEvent.h"

#include <optional>

class TClickCounter {
public:
    // How many clicks press makes, 1, 2 or 3, under metrics.
    int Count(const TMouseEvent& press, const TMouseMetrics& metrics);
    // The pointer moved to point: once as far from the last press as a double-click may not be,
    // the next press is a click of its own.
    void Moved(TPoint point, const TMouseMetrics& metrics);

private:
    // The last press, which the next may make a double-click of; and the second press of the
    // last double-click, which the next may make a triple-click of.
    std::optional<TMouseEvent> lastPress_;
    std::optional<TMouseEvent> doubleClick_;
};
