#include "../Scaling.h"
#include "../UserError.h"
#include "../UserMessages.h"
#include "Peers.h"

namespace {

constexpr wchar_t kFormClass[] = L"ZorvaneForm";

TForm* FormOf(HWND window) {
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

ATOM FormClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = FormProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No class brush: each form paints its own background (WM_ERASEBKGND).
        windowClass.lpszClassName = kFormClass;
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

TButton* ButtonOf(HWND window) {
    return reinterpret_cast<TButton*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TMemo* MemoOf(HWND window) {
    return reinterpret_cast<TMemo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool IsButton(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Button") == 0;
}

int SystemColor(TColor color) {
    switch (color) {
    case clBtnFace:
        return COLOR_BTNFACE;
    case clWindow:
        return COLOR_WINDOW;
    case clWindowText:
        return COLOR_WINDOWTEXT;
    }
    return COLOR_BTNFACE;
}

// A fixed frame with a title bar: the system menu with its close box, and the minimise button,
// as the border icons say; never a maximise box.
DWORD WindowStyle(TBorderIcons icons) {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if ((icons & biSystemMenu) != 0) {
        style |= WS_SYSMENU;
    }
    if ((icons & biMinimize) != 0) {
        style |= WS_MINIMIZEBOX;
    }
    return style;
}

int TextHeightOf(const TFont& font) {
    TGdiObject gdiFont(CreateGdiFont(font));
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, gdiFont.Handle());
    SIZE size{};
    GetTextExtentPoint32W(screen, L"0", 1, &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return size.cy;
}

// The first showing puts the window in the middle of the desktop: all monitors together, which
// starts left of or above the primary monitor's corner when others are there.
void PlaceOnDesktop(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const TRect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const TRect place =
        DesktopCentered(desktop, outer.right - outer.left, outer.bottom - outer.top);
    SetWindowPos(window, nullptr, place.Left, place.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// What a move to a monitor of pixelsPerInch will make of the form's frame: the size the refit
// gives, which is not the present one scaled by the DPIs' ratio (the fit goes by the height of
// text). Windows then suggests a frame of this size.
SIZE ScaledSize(const TForm& form, int pixelsPerInch) {
    const TFormDescription fitted =
        ScaledDescription(form.PlatformPeer().design, pixelsPerInch, TextHeightOf);
    const HWND window = form.PlatformPeer().window;
    return OuterSize(fitted.ClientWidth, fitted.ClientHeight,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), pixelsPerInch);
}

// A move to a monitor of another DPI: the form is fitted to it again and goes where Windows
// suggests.
void FitToNewDpi(TForm& form, WPARAM wParam, const RECT& suggested) {
    TForm::Peer::FitToScreen(form, HIWORD(wParam));
    SetWindowPos(form.PlatformPeer().window, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The system's colours changed, or its theme (such as a switch to High Contrast): the form's
// background brush is made again from them, the controls hear of the change, and all is painted
// anew.
void TakeSystemColours(TForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm::Peer& peer = form.PlatformPeer();
    peer.background.Reset(CreateSolidBrush(GetSysColor(SystemColor(form.Description().Color))));
    if (message == WM_SYSCOLORCHANGE) {
        for (HWND child = GetWindow(peer.window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            SendMessageW(child, message, wParam, lParam);
        }
    }
    RedrawWindow(peer.window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// What the form's window does with a notification from one of its controls.
void Notified(TForm* form, HWND control, WORD code) {
    if (control == nullptr) {
        return;
    }
    switch (code) {
    case BN_CLICKED:
        if (TButton* button = ButtonOf(control)) {
            button->Click();
        }
        break;
    case BN_SETFOCUS:
    case EN_SETFOCUS:
        // Where the focus goes back when the window is activated or restored.
        if (form != nullptr) {
            form->PlatformPeer().lastFocus = control;
        }
        break;
    case EN_ERRSPACE:
        if (TMemo* memo = MemoOf(control)) {
            memo->PlatformPeer().outOfSpace = true;
        }
        break;
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm* form = FormOf(window);
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_COMMAND:
        Notified(form, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_SETCURSOR: {
        // Children ask their parent first: the busy pointer stays over all of them.
        if (PointerIsBusy()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        const HWND under = reinterpret_cast<HWND>(wParam);
        if (under != window && LOWORD(lParam) == HTCLIENT && IsButton(under) &&
            ButtonOf(under) != nullptr && ButtonOf(under)->PlatformPeer().handPointer) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_ERASEBKGND:
        if (form != nullptr) {
            RECT client{};
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     static_cast<HBRUSH>(form->PlatformPeer().background.Handle()));
            return TRUE;
        }
        break;
    case WM_GETDPISCALEDSIZE_:
        if (form != nullptr) {
            *reinterpret_cast<SIZE*>(lParam) = ScaledSize(*form, static_cast<int>(wParam));
            return TRUE;
        }
        break;
    case WM_DPICHANGED:
        if (form != nullptr) {
            FitToNewDpi(*form, wParam, *reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        if (form != nullptr) {
            TakeSystemColours(*form, message, wParam, lParam);
        }
        break;
    case WM_CTLCOLORSTATIC:
        if (form != nullptr) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(SystemColor(form->Description().Font.Color)));
            SetBkColor(dc, GetSysColor(SystemColor(form->Description().Color)));
            return reinterpret_cast<LRESULT>(form->PlatformPeer().background.Handle());
        }
        break;
    case WM_ACTIVATE:
        if (form != nullptr && LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 &&
            form->PlatformPeer().lastFocus != nullptr) {
            SetFocus(form->PlatformPeer().lastFocus);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (form != nullptr && form->PlatformPeer().lastFocus != nullptr) {
            SetFocus(form->PlatformPeer().lastFocus);
        }
        return 0;
    case WM_DESTROY:
        if (form != nullptr && Application->MainForm() == form) {
            PostQuitMessage(0);
        }
        return 0;
    case WM_NCDESTROY:
        if (form != nullptr) {
            form->PlatformPeer().window = nullptr;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HWND CreateChild(const TForm& form, const wchar_t* className, DWORD style, DWORD exStyle,
                 const TControlDescription& description) {
    const TRect& r = description.Bounds;
    const std::wstring caption = WideFromUtf8(description.Caption);
    HWND child = CreateWindowExW(exStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style,
                                 r.Left, r.Top, r.Width, r.Height, form.PlatformPeer().window,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr) {
        throw EUserError(UserMessages::WindowNotCreated());
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(form.PlatformPeer().font.Handle()),
                 FALSE);
    return child;
}

TForm::TForm(const TFormDescription& description)
    : description_(ScaledDescription(description, ScreenPixelsPerInch(), TextHeightOf)),
      peer_(std::make_unique<Peer>()) {
    peer_->design = description;
    peer_->pixelsPerInch = ScreenPixelsPerInch();
    const DWORD style = WindowStyle(description_.BorderIcons);
    const SIZE outer =
        OuterSize(description_.ClientWidth, description_.ClientHeight, style, peer_->pixelsPerInch);
    const std::wstring caption = WideFromUtf8(description_.Caption);
    peer_->font.Reset(CreateGdiFont(description_.Font));
    peer_->background.Reset(CreateSolidBrush(GetSysColor(SystemColor(description_.Color))));
    peer_->window = CreateWindowExW(0, MAKEINTATOM(FormClass()), caption.c_str(), style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), this);
    if (peer_->window == nullptr) {
        throw EUserError(UserMessages::WindowNotCreated());
    }
    CreateControls();
    // The tab cycle is also the windows' stacking order, in which Windows itself moves.
    HWND previous = HWND_TOP;
    for (const TControl* control : tabCycle_) {
        SetWindowPos(WindowOf(*control), previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = WindowOf(*control);
    }
    if (!tabCycle_.empty()) {
        peer_->lastFocus = WindowOf(*tabCycle_.front());
    }
    // Focus rectangles as the last input asks: hidden after the mouse, shown after a key.
    SendMessageW(peer_->window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
}

// The controls are gone by now; the peer destroys the window.
TForm::~TForm() = default;

TForm::Peer::~Peer() {
    if (window != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void TForm::Peer::FitToScreen(TForm& form, int pixelsPerInch) {
    Peer& peer = *form.peer_;
    peer.pixelsPerInch = pixelsPerInch;
    form.description_ = ScaledDescription(peer.design, pixelsPerInch, TextHeightOf);
    const TFormDescription& fitted = form.description_;
    // The controls take the new font before the old one is deleted.
    TGdiObject font(CreateGdiFont(fitted.Font));
    for (const TControlDescription& described : fitted.Controls) {
        const TControl* control = form.FindControl(described.Name);
        const HWND child = control != nullptr ? WindowOf(*control) : nullptr;
        if (child == nullptr) {
            continue;
        }
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
        const TRect& r = described.Bounds;
        SetWindowPos(child, nullptr, r.Left, r.Top, r.Width, r.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (described.Kind == TControlKind::Label && described.AutoSize) {
            FitLabelToCaption(child, static_cast<HFONT>(font.Handle()));
        }
    }
    peer.font.Reset(font.Release());
    // The frame as Windows draws it now: at the window's DPI.
    const SIZE outer = OuterSize(fitted.ClientWidth, fitted.ClientHeight,
                                 static_cast<DWORD>(GetWindowLongPtrW(peer.window, GWL_STYLE)),
                                 WindowPixelsPerInch(peer.window));
    SetWindowPos(peer.window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The controls keep what they drew in the old font where they do not grow: everything is
    // drawn again, each control too.
    RedrawWindow(peer.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::FocusNext(const TControl& current, bool forward) {
    if (const TControl* next = NextInTabCycle(current, forward)) {
        SetFocus(WindowOf(*next));
    }
}

void TForm::Show() {
    if (!peer_->placed && description_.Position == poDesktopCenter) {
        PlaceOnDesktop(peer_->window);
        // Placed on a monitor whose DPI is not the system's, where Windows tells them apart:
        // fitted to that one, and centred again by its new size.
        const int pixelsPerInch = WindowPixelsPerInch(peer_->window);
        if (pixelsPerInch != peer_->pixelsPerInch) {
            Peer::FitToScreen(*this, pixelsPerInch);
            PlaceOnDesktop(peer_->window);
        }
    }
    peer_->placed = true;
    ShowWindow(peer_->window, SW_SHOWNORMAL);
    UpdateWindow(peer_->window);
}

TForm* FormWindowOf(HWND window) {
    if (window == nullptr || GetClassWord(window, GCW_ATOM) != FormClass()) {
        return nullptr;
    }
    return FormOf(window);
}

HWND WindowOf(const TControl& control) {
    if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
        return label->PlatformPeer().window;
    }
    if (const auto* memo = dynamic_cast<const TMemo*>(&control)) {
        return memo->PlatformPeer().window;
    }
    if (const auto* button = dynamic_cast<const TButton*>(&control)) {
        return button->PlatformPeer().window;
    }
    return nullptr;
}
