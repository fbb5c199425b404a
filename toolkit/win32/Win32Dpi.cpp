// Dots per inch on Windows 7 and later. The functions that tell a monitor's own DPI came with
// Windows 10 (1607); they are looked up at run time, so that the program still starts where
// they are missing and falls back to the system's DPI there.

#include "Peers.h"

namespace {

// The function name of user32.dll as a pointer of type Function, or nullptr where this Windows
// does not have it.
template <class Function> Function User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC found = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
    // Through void (*)(), which converts to any function pointer type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

} // namespace

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

int WindowPixelsPerInch(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT pixelsPerInch = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return pixelsPerInch != 0 ? static_cast<int>(pixelsPerInch) : ScreenPixelsPerInch();
}

SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, int pixelsPerInch) {
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT outer{0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&outer, style, FALSE, 0, static_cast<UINT>(pixelsPerInch))) {
        outer = {0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&outer, style, FALSE, 0);
    }
    return {outer.right - outer.left, outer.bottom - outer.top};
}
