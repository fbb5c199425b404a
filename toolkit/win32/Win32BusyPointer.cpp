// The wait cursor is set at once; while it is up, the forms answer WM_SETCURSOR with it too,
// so that a control under the pointer does not put its own back.

#include "../BusyPointer.h"
#include "Peers.h"

namespace {
int depth = 0;            // how many TBusyPointer live
HCURSOR before = nullptr; // the pointer shown when the outermost began
} // namespace

TBusyPointer::TBusyPointer() {
    if (depth++ == 0) {
        before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    }
}

TBusyPointer::~TBusyPointer() {
    if (--depth == 0) {
        SetCursor(before);
    }
}

bool PointerIsBusy() {
    return depth > 0;
}
