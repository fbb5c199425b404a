// The probe's stand-ins for what Windows does and Wine does not, or what a test cannot wait
// for: a move to a monitor of another DPI, the keyboard cues' state, an edit control without
// memory or without Ctrl+A, a window that cannot be created.

#include "../Probe.h"
#include "Peers.h"

#include <string>

namespace Probe {

// Windows asks the window for its size at the new DPI first, and scales the present one by the
// DPIs' ratio where it gives none.
TRect MoveToMonitorWithDpi(const TForm& form, int pixelsPerInch, int suggestedLeft,
                           int suggestedTop) {
    const HWND window = form.PlatformPeer().window;
    const TRect frame = FrameBounds(form);
    const int before = form.PlatformPeer().pixelsPerInch;
    SIZE size{MulDiv(frame.Width, pixelsPerInch, before),
              MulDiv(frame.Height, pixelsPerInch, before)};
    SendMessageW(window, WM_GETDPISCALEDSIZE_, static_cast<WPARAM>(pixelsPerInch),
                 reinterpret_cast<LPARAM>(&size));
    RECT suggested{suggestedLeft, suggestedTop, suggestedLeft + size.cx, suggestedTop + size.cy};
    const auto dpi = static_cast<WORD>(pixelsPerInch);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ProcessEvents();
    return {suggestedLeft, suggestedTop, size.cx, size.cy};
}

TRect OuterSizeAt(const TForm& form, int width, int height, int pixelsPerInch) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form.PlatformPeer().window, GWL_STYLE));
    const SIZE outer = OuterSize(width, height, style, pixelsPerInch);
    return {0, 0, outer.cx, outer.cy};
}

namespace {

// The keyboard cues as the form's WM_CHANGEUISTATE messages set them since HideKeyboardCues; for
// Windows that keep no such state (Wine answers every WM_QUERYUISTATE with 0).
bool cuesHidden = false;
HHOOK uiStateHook = nullptr;

LRESULT CALLBACK FollowUiState(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_CHANGEUISTATE &&
        (HIWORD(sent->wParam) & UISF_HIDEFOCUS) != 0) {
        if (LOWORD(sent->wParam) == UIS_CLEAR) {
            cuesHidden = false;
        } else if (LOWORD(sent->wParam) == UIS_SET) {
            cuesHidden = true;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool ShowsKeyboardCues(const TControl& control) {
    const bool hidden =
        (SendMessageW(WindowOf(control), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    return !hidden && !cuesHidden;
}

void HideKeyboardCues(const TForm& form) {
    if (uiStateHook == nullptr) {
        uiStateHook =
            SetWindowsHookExW(WH_CALLWNDPROC, FollowUiState, nullptr, GetCurrentThreadId());
    }
    // Cues that are always shown, as the system may be set, cannot be hidden: for this session,
    // they follow the last input.
    SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
    SendMessageW(form.PlatformPeer().window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS),
                 0);
    ProcessEvents();
}

namespace {

WNDPROC editProcedure = nullptr;

// An edit control without memory: it says so to its parent, as Windows' does, and keeps its text.
LRESULT CALLBACK OutOfSpaceEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0 && *reinterpret_cast<const wchar_t*>(lParam) != 0) {
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), EN_ERRSPACE),
                     reinterpret_cast<LPARAM>(window));
        return FALSE;
    }
    return CallWindowProcW(editProcedure, window, message, wParam, lParam);
}

// An edit control that selects nothing on Ctrl+A and takes its character for no character.
LRESULT CALLBACK EditWithoutControlA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0) ||
        (message == WM_CHAR && wParam == 1)) {
        return 0;
    }
    return CallWindowProcW(editProcedure, window, message, wParam, lParam);
}

// Gives the box's edit control the window procedure procedure in front of its own.
void Subclass(TMemo& memo, WNDPROC procedure) {
    const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        memo.PlatformPeer().window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (previous != OutOfSpaceEdit && previous != EditWithoutControlA) {
        editProcedure = previous;
    }
}

std::wstring failingClass;
HHOOK creationHook = nullptr;

LRESULT CALLBACK FailCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        LPCWSTR name = create->lpcs->lpszClass;
        // The common controls' classes may come with their version: "6.0.2600.2982!Button".
        if (!IS_INTRESOURCE(name) && wcsrchr(name, L'!') != nullptr) {
            name = wcsrchr(name, L'!') + 1;
        }
        if (!IS_INTRESOURCE(name) && lstrcmpiW(name, failingClass.c_str()) == 0) {
            UnhookWindowsHookEx(creationHook);
            creationHook = nullptr;
            return 1; // the window is not created
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CountFormWindow(HWND window, LPARAM count) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (lstrcmpW(name, L"ZorvaneForm") == 0) {
        ++*reinterpret_cast<int*>(count);
    }
    return TRUE;
}

} // namespace

void RunOutOfSpace(TMemo& memo) {
    Subclass(memo, OutOfSpaceEdit);
}

void IgnoreControlA(TMemo& memo) {
    Subclass(memo, EditWithoutControlA);
}

void FailNextWindowOfClass(const std::wstring& className) {
    failingClass = className;
    creationHook = SetWindowsHookExW(WH_CBT, FailCreation, nullptr, GetCurrentThreadId());
}

int FormWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountFormWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace Probe
