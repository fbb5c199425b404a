#pragma once

// A double-click as a platform delivers one to a widget: a click, then at once the second press
// as a double-click event, the button still held; apart in time from any click before. (QTest's
// own double-click sends the second press alone.)

#include <QTest>

inline void DoubleClick(QWidget* widget, QPoint point) {
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    // The release put the clock on past a double-click's time: the second press comes at once.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, point);
}
