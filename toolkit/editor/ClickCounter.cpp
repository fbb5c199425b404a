#include "ClickCounter.h"

#include <cstdlib>

namespace {

// Whether later came within the double-click time of earlier.
bool Soon(const TMouseEvent& earlier, const TMouseEvent& later, const TMouseMetrics& metrics) {
    const std::int64_t elapsed = later.Time - earlier.Time;
    return elapsed >= 0 && elapsed < metrics.DoubleClickTime;
}

bool Near(TPoint a, TPoint b, const TMouseMetrics& metrics) {
    return std::abs(a.X - b.X) <= metrics.DoubleClickDistance &&
           std::abs(a.Y - b.Y) <= metrics.DoubleClickDistance;
}

} // namespace

int TClickCounter::Count(const TMouseEvent& press, const TMouseMetrics& metrics) {
    if (lastPress_ && lastPress_->Button == press.Button && Soon(*lastPress_, press, metrics) &&
        Near(lastPress_->Point, press.Point, metrics)) {
        // A double-click's second press is no first press of another.
        lastPress_.reset();
        if (press.Button == TMouseButton::Left) {
            doubleClick_ = press;
        }
        return 2;
    }
    lastPress_ = press;
    // The third press may land a little farther from the second, as far as a drag starts.
    if (press.Button == TMouseButton::Left && doubleClick_ && Soon(*doubleClick_, press, metrics) &&
        ManhattanDistance(press.Point, doubleClick_->Point) < metrics.DragDistance) {
        doubleClick_.reset();
        return 3;
    }
    return 1;
}

void TClickCounter::Moved(TPoint point, const TMouseMetrics& metrics) {
    if (lastPress_ && !Near(lastPress_->Point, point, metrics)) {
        lastPress_.reset();
    }
}
