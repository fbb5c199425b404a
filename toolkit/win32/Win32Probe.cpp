#include "../Probe.h"
#include "Peers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Probe {
namespace {

HWND FormWindow(const TForm& form) {
    return form.PlatformPeer().window;
}

HWND EditOf(const TMemo& memo) {
    return memo.PlatformPeer().window;
}

// Turns edges into position and size: the edges {10, 20, 110, 50} become {10, 20, 100, 30}.
TRect FromRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string WindowTextOf(HWND window) {
    // One unit more than the length, for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // The returned count leaves out the null and may be below the length asked for, so the string
    // is cut to it; an empty text gives 0.
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

LONG_PTR StyleOf(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

// Runs inspect on a device context with the control's font selected.
template <class Inspect> auto WithFontOf(const TControl& control, Inspect inspect) {
    const HWND window = WindowOf(control);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    auto result = inspect(dc);
    // The font belongs to the control, so it is taken out of the device context before that is
    // released.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return result;
}

void PostKey(HWND target, WPARAM virtualKey) {
    PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
    // The lParam of a real key release: repeat count 1, with bits 30 and 31 set for a key that was
    // down and is now going up.
    PostMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

// The error box waited for by OnNextErrorBox, and what to do with it.
std::function<void(const ErrorBox&)> errorBoxInspection;
// The id SetTimer returned. A timer without a window can be stopped only by this id.
UINT_PTR errorBoxTimer = 0;

// Stores the first visible window of class #32770, the system's dialog class, which message boxes
// use too. FALSE ends the enumeration there; without a match *found keeps its null.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Clears *allDisabled for a visible window of the thread, other than the box, that takes input.
BOOL CALLBACK CheckDisabled(HWND window, LPARAM allDisabled) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") != 0 && IsWindowVisible(window) && IsWindowEnabled(window)) {
        *reinterpret_cast<bool*>(allDisabled) = false;
    }
    return TRUE;
}

BOOL CALLBACK ReadBoxPart(HWND child, LPARAM into) {
    auto& box = *reinterpret_cast<ErrorBox*>(into);
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") != 0) {
        return TRUE;
    }
    if ((StyleOf(child) & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        box.StopIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_HAND);
        box.WarningIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_WARNING);
    } else if (GetWindowTextLengthW(child) > 0) {
        box.Text = WindowTextOf(child);
    }
    return TRUE;
}

void CALLBACK LookForErrorBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        return;
    }
    KillTimer(nullptr, errorBoxTimer);
    ErrorBox box;
    box.Title = WindowTextOf(dialog);
    EnumChildWindows(dialog, ReadBoxPart, reinterpret_cast<LPARAM>(&box));
    const HWND ok = GetDlgItem(dialog, IDOK);
    box.OkOnly = ok != nullptr;
    box.Button = ok != nullptr ? WindowTextOf(ok) : std::string();
    for (const int other : {IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        box.OkOnly = box.OkOnly && GetDlgItem(dialog, other) == nullptr;
    }
    box.OthersDisabled = true;
    EnumThreadWindows(GetCurrentThreadId(), CheckDisabled,
                      reinterpret_cast<LPARAM>(&box.OthersDisabled));
    const auto inspect = std::move(errorBoxInspection);
    inspect(box);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

} // namespace

TRect Bounds(const TControl& control) {
    const HWND window = WindowOf(control);
    RECT r{};
    GetWindowRect(window, &r);
    // Maps the two corners from screen coordinates to the parent's client area, where controls are
    // placed.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return FromRect(r);
}

// The client area without frame or title bar; its left and top are 0, so only the size tells
// anything.
TRect Bounds(const TForm& form) {
    RECT r{};
    GetClientRect(FormWindow(form), &r);
    return FromRect(r);
}

TRect FrameBounds(const TForm& form) {
    RECT r{};
    GetWindowRect(FormWindow(form), &r);
    return FromRect(r);
}

// The rectangle around all monitors. Its left or top is negative where a monitor lies left of or
// above the primary one.
TRect DesktopBounds() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

namespace {
BOOL CALLBACK AddMonitor(HMONITOR, HDC, RECT* area, LPARAM into) {
    reinterpret_cast<std::vector<TRect>*>(into)->push_back(FromRect(*area));
    return TRUE;
}
} // namespace

std::vector<TRect> MonitorBounds() {
    std::vector<TRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::string Caption(const TControl& control) {
    // A memo's window text is its content, not a caption.
    if (dynamic_cast<const TMemo*>(&control) != nullptr) {
        return {};
    }
    return WindowTextOf(WindowOf(control));
}

std::string Caption(const TForm& form) {
    return WindowTextOf(FormWindow(form));
}

std::string FontFamily(const TControl& control) {
    return WithFontOf(control, [](HDC dc) {
        wchar_t face[LF_FACESIZE] = {};
        // Gives the face Windows really selected, which can differ from the one asked for if that
        // is not installed.
        GetTextFaceW(dc, LF_FACESIZE, face);
        return Utf8FromWide(face);
    });
}

int TextHeight(const TControl& control) {
    return WithFontOf(control, [](HDC dc) {
        SIZE size{};
        GetTextExtentPoint32W(dc, L"0", 1, &size);
        return static_cast<int>(size.cy);
    });
}

int ScreenPixelsPerInch() {
    // The leading :: picks the global function; without it this one would call itself endlessly.
    return ::ScreenPixelsPerInch();
}

int FontPixelHeight(const TControl& control) {
    return WithFontOf(control, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // Without the internal leading this is the em height, which a negative font height asks
        // for: a cell of 15 with a leading of 3 gives 12.
        return static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
    });
}

bool HasHandPointer(const TControl& control) {
    // Asks the control for its pointer as Windows does when the mouse moves over it.
    const HWND window = WindowOf(control);
    // A neutral pointer first, so a hand left from earlier does not count as the control's answer.
    SetCursor(LoadCursorW(nullptr, IDC_NO));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor() == LoadCursorW(nullptr, IDC_HAND);
}

bool ShowsBusyPointer(const TControl& control) {
    const HCURSOR busy = LoadCursorW(nullptr, IDC_WAIT);
    const bool shown = GetCursor() == busy;
    // And a control under the pointer keeps it so, as the mouse moves over it.
    const HWND window = WindowOf(control);
    SetCursor(LoadCursorW(nullptr, IDC_NO));
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const bool kept = GetCursor() == busy;
    // Puts the busy pointer back if the control replaced it, so asking does not end the state
    // asked about.
    if (shown && !kept) {
        SetCursor(busy);
    }
    return shown && kept;
}

bool IsResizable(const TForm& form) {
    return (StyleOf(FormWindow(form)) & WS_THICKFRAME) != 0;
}

bool HasMaximizeBox(const TForm& form) {
    return (StyleOf(FormWindow(form)) & WS_MAXIMIZEBOX) != 0;
}

// Compares the focused window with each described control's window; null if the focus is on none
// of them.
const TControl* Focused(const TForm& form) {
    const HWND focus = GetFocus();
    for (const TControlDescription& description : form.Description().Controls) {
        const TControl* control = form.FindControl(description.Name);
        if (control != nullptr && WindowOf(*control) == focus) {
            return control;
        }
    }
    return nullptr;
}

void SetFocus(const TControl& control) {
    const HWND window = WindowOf(control);
    // Activating the top-level window can move the focus, so it comes before the control takes it.
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    ::SetFocus(window);
    ProcessEvents();
}

void Press(const TForm& form, Key key, bool shift) {
    static const std::pair<Key, WPARAM> keys[] = {
        {Key::Tab, VK_TAB},       {Key::BackTab, VK_TAB}, {Key::Return, VK_RETURN},
        {Key::Escape, VK_ESCAPE}, {Key::Left, VK_LEFT},   {Key::Right, VK_RIGHT},
        {Key::Up, VK_UP},         {Key::Down, VK_DOWN},   {Key::Backspace, VK_BACK},
        {Key::Delete, VK_DELETE}, {Key::Home, VK_HOME},   {Key::End, VK_END},
        {Key::SelectAll, 'A'},
    };
    const HWND focus = GetFocus();
    const HWND target = focus != nullptr ? focus : FormWindow(form);
    BYTE state[256] = {};
    GetKeyboardState(state);
    const BYTE previous = state[VK_SHIFT];
    const BYTE previousControl = state[VK_CONTROL];
    // BackTab is Tab with Shift forced down, whatever shift says; SelectAll is the A key with
    // Control down.
    state[VK_SHIFT] = shift || key == Key::BackTab ? 0x80 : 0;
    state[VK_CONTROL] = key == Key::SelectAll ? 0x80 : 0;
    SetKeyboardState(state);
    for (const auto& [probeKey, virtualKey] : keys) {
        if (probeKey == key) {
            PostKey(target, virtualKey);
        }
    }
    // The posted keys are handled here, while the changed state is in force; restoring it earlier
    // would lose Shift and Control.
    ProcessEvents();
    state[VK_SHIFT] = previous;
    state[VK_CONTROL] = previousControl;
    SetKeyboardState(state);
}

void TypeText(const TForm& /*form*/, const std::string& utf8) {
    const HWND target = GetFocus();
    // One message per UTF-16 unit, so a character beyond U+FFFF arrives as two, its surrogate
    // pair.
    for (const wchar_t unit : WideFromUtf8(utf8)) {
        PostMessageW(target, WM_CHAR, unit, 1);
    }
    ProcessEvents();
}

void PutOnClipboard(const std::string& utf8) {
    const std::wstring text = WideFromUtf8(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // The clipboard takes movable memory only, and CF_UNICODETEXT text must end in a null, counted
    // in bytes above.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes); memory != nullptr) {
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        OpenClipboard(nullptr);
        EmptyClipboard();
        // Once this succeeds the system owns the memory, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
}

void PasteClipboard(const TForm& /*form*/) {
    SendMessageW(GetFocus(), WM_PASTE, 0, 0);
    ProcessEvents();
}

void Paste(const TForm& form, const std::string& utf8) {
    PutOnClipboard(utf8);
    PasteClipboard(form);
}

void Undo(const TForm& /*form*/) {
    SendMessageW(GetFocus(), WM_UNDO, 0, 0);
    ProcessEvents();
}

void Redo(const TForm& form) {
    // A plain edit control has one undo level, and undoing again reverts the undo.
    Undo(form);
}

int CaretPosition(const TMemo& memo) {
    DWORD start = 0;
    SendMessageW(EditOf(memo), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void SetCaretPosition(TMemo& memo, int position) {
    // Equal start and end select nothing and just place the caret.
    SendMessageW(EditOf(memo), EM_SETSEL, static_cast<WPARAM>(position), position);
}

int ScrollOffset(const TMemo& memo) {
    return static_cast<int>(SendMessageW(EditOf(memo), EM_GETFIRSTVISIBLELINE, 0, 0));
}

void SetScrollOffset(TMemo& memo, int offset) {
    SendMessageW(EditOf(memo), EM_LINESCROLL, 0, offset - ScrollOffset(memo));
}

void UseNarrowText(TMemo& memo, const TNarrowText& set) {
    // Keeps only the address, so the set must outlive its use by the memo.
    memo.PlatformPeer().narrow = &set;
}

void ProcessEvents() {
    MSG message;
    // Also takes messages posted while earlier ones are handled, and ends when the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchQueuedMessage(message);
    }
}

void Repaint(const TForm& form) {
    ProcessEvents();
    RedrawWindow(FormWindow(form), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int ScrollRange(const TMemo& memo) {
    const HWND edit = EditOf(memo);
    const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    RECT client{};
    GetClientRect(edit, &client);
    const int lineHeight = WithFontOf(memo, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    });
    // Lines beyond those that fit: 20 lines of height 12 in a client height of 193 give 20 - 16 =
    // 4. The inner max prevents a division by zero.
    return std::max(0, lines - static_cast<int>(client.bottom) / std::max(1, lineHeight));
}

// Call it before the action that opens the box, since the box holds that action until it is
// closed.
void OnNextErrorBox(std::function<void(const ErrorBox&)> inspect) {
    errorBoxInspection = std::move(inspect);
    errorBoxTimer = SetTimer(nullptr, 0, 10, LookForErrorBox);
}

namespace {

// A COLORREF has red in its lowest byte, so 0x00332211 becomes 0x112233; ToColorRef is the
// reverse.
unsigned FromColorRef(COLORREF colour) {
    return (unsigned{GetRValue(colour)} << 16) | (unsigned{GetGValue(colour)} << 8) |
           GetBValue(colour);
}

COLORREF ToColorRef(unsigned colour) {
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The colour window shows at a point of its client area.
unsigned PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return FromColorRef(colour);
}

} // namespace

std::vector<unsigned> ShownPixels(const TControl& control) {
    const HWND window = WindowOf(control);
    RECT client{};
    GetClientRect(window, &client);
    std::vector<unsigned> pixels;
    HDC dc = GetDC(window);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            pixels.push_back(FromColorRef(GetPixel(dc, x, y)));
        }
    }
    ReleaseDC(window, dc);
    return pixels;
}

// The window's icon is MAINICON, whose group lists its images: a byte each for width and
// height (0 for 256), and more after, 14 bytes an image after a header of 6.
std::vector<int> IconSizes(const TForm& /*form*/) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto* group = found != nullptr
                            ? static_cast<const BYTE*>(LockResource(LoadResource(module, found)))
                            : nullptr;
    std::vector<int> sizes;
    if (group == nullptr) {
        return sizes;
    }
    const int count = group[4] | (group[5] << 8);
    for (int i = 0; i < count; ++i) {
        const BYTE width = group[6 + 14 * i];
        sizes.push_back(width == 0 ? 256 : width);
    }
    // unique drops only neighbouring repeats, such as one size in several colour depths, so the
    // widths are sorted first.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

SystemColours CurrentSystemColours() {
    return {FromColorRef(GetSysColor(COLOR_BTNFACE)), FromColorRef(GetSysColor(COLOR_WINDOW)),
            FromColorRef(GetSysColor(COLOR_WINDOWTEXT))};
}

// For the session only: Windows tells every top-level window (WM_SYSCOLORCHANGE).
void ChangeSystemColours(const SystemColours& colours) {
    const INT elements[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF values[] = {ToColorRef(colours.BtnFace), ToColorRef(colours.Window),
                               ToColorRef(colours.WindowText)};
    // The count must match the length of both arrays, whose entries pair up by position.
    SetSysColors(3, elements, values);
    ProcessEvents();
}

unsigned BackgroundColour(const TForm& form) {
    return PixelOf(FormWindow(form), 4, 4);
}

// A label's corner is clear of its centred text; an empty box's middle is clear of its caret.
unsigned BackgroundColour(const TControl& control) {
    const HWND window = WindowOf(control);
    RECT client{};
    GetClientRect(window, &client);
    if (dynamic_cast<const TLabel*>(&control) != nullptr) {
        return PixelOf(window, 1, 1);
    }
    return PixelOf(window, client.right / 2, client.bottom / 2);
}

// The colour the control is told to draw its text in, by the form as it paints.
unsigned TextColour(const TControl& control) {
    const HWND window = WindowOf(control);
    const UINT message =
        dynamic_cast<const TMemo*>(&control) != nullptr ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    HDC dc = CreateCompatibleDC(nullptr);
    // Windows asks the parent for these colours, so the form's handler sets them on a memory
    // context and nothing is drawn on screen.
    SendMessageW(GetParent(window), message, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(window));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return FromColorRef(colour);
}

void Minimize(const TForm& form) {
    ShowWindow(FormWindow(form), SW_MINIMIZE);
    ProcessEvents();
}

void Restore(const TForm& form) {
    ShowWindow(FormWindow(form), SW_RESTORE);
    SetForegroundWindow(FormWindow(form));
    ProcessEvents();
}

} // namespace Probe
