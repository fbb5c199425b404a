// Qt keeps a stack of override cursors, shown over every window of the application.

#include "../BusyPointer.h"

#include <QApplication>

TBusyPointer::TBusyPointer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyPointer::~TBusyPointer() {
    QApplication::restoreOverrideCursor();
}
