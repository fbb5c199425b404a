#pragma once

// The mouse as a front hands it to the editing core: a button pressed, the pointer moved, a
// button let go, each with its time, its point in the front's pixels and the modifiers held; and
// what the desktop sets for telling clicks apart.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// How far apart two points are, across and down added up.
inline int ManhattanDistance(TPoint a, TPoint b) {
    return std::abs(a.X - b.X) + std::abs(a.Y - b.Y);
}

// A rectangle of pixels, its right and bottom edges inside it.
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
    int CenterY() const { return (Top + Bottom) / 2; }
    bool Contains(TPoint p) const {
        return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom;
    }
};

enum class TMouseButton { None, Left, Middle, Other };

struct TMouseEvent {
    TMouseButton Button = TMouseButton::None; // the button pressed or let go; None for a move
    bool LeftHeld = false;                    // whether the left button is down during a move
    std::int64_t Time = 0;                    // milliseconds, on the front's clock
    TPoint Point;
    unsigned Modifiers = 0; // TKeyModifier bits
};

// What the desktop sets for the mouse: the most milliseconds between the presses of a double-
// click; how far (across or down) its second press may be from the first; and how far the
// pointer goes before a press becomes a drag.
struct TMouseMetrics {
    int DoubleClickTime = 400;
    int DoubleClickDistance = 5;
    int DragDistance = 10;
};
