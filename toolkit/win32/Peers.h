#pragma once

// The native windows behind the toolkit's classes; seen only by the Windows implementation and
// its probe.

#include "../Application.h"
#include "../Button.h"
#include "../Form.h"
#include "../Label.h"
#include "../Memo.h"
#include "../NarrowText.h"

#include <string>
#include <string_view>
#include <windows.h>

// A GDI object, deleted when it goes out of scope.
class TGdiObject {
public:
    explicit TGdiObject(HGDIOBJ handle = nullptr) : handle_(handle) {}
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    ~TGdiObject() { Reset(); }

    void Reset(HGDIOBJ handle = nullptr) {
        if (handle_ != nullptr) {
            DeleteObject(handle_);
        }
        handle_ = handle;
    }
    HGDIOBJ Handle() const { return handle_; }
    // Hands the object over to the caller, who deletes it.
    HGDIOBJ Release() {
        HGDIOBJ handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    HGDIOBJ handle_;
};

struct TForm::Peer {
    // Destroys the window, and with it the controls' windows, before the font and the brush
    // they use; the window no longer finds the form once this begins. Runs after the controls
    // are destroyed, also when the form's construction fails.
    ~Peer();

    // Fits form again to a screen of pixelsPerInch, from its description as designed: the font,
    // the controls' bounds and the client size, as when it was created. The frame keeps its
    // top left corner.
    static void FitToScreen(TForm& form, int pixelsPerInch);

    TGdiObject font;
    TGdiObject background;
    TFormDescription design;  // as designed, before fitting to the screen
    int pixelsPerInch = 96;   // the dots per inch the form is fitted to
    HWND lastFocus = nullptr; // the control that last had the focus
    bool placed = false;
    HWND window = nullptr; // the form's window, cleared when it is destroyed
};

struct TLabel::Peer {
    HWND window = nullptr; // a child of the form's window, destroyed with it
};

struct TMemo::Peer {
    HWND window = nullptr;
    const TNarrowText* narrow = nullptr;
    bool outOfSpace = false; // the edit control said it has no room for a text given it
};

struct TButton::Peer {
    HWND window = nullptr;
    bool handPointer = false;
};

struct TApplication::Peer {
    bool initialized = false;
};

// Sent before WM_DPICHANGED since Windows 10 1703, whose headers this build (for Windows 7)
// leaves out: the window's size for a new DPI.
inline constexpr UINT WM_GETDPISCALEDSIZE_ = 0x02E4;

// The native window behind any control.
HWND WindowOf(const TControl& control);

// The form whose window window is, or nullptr for any other window.
TForm* FormWindowOf(HWND window);

// Creates a child window of class className on form at the described bounds, in the form's font.
HWND CreateChild(const TForm& form, const wchar_t* className, DWORD style, DWORD exStyle,
                 const TControlDescription& description);

// The screen's dots per inch, by which forms are fitted to it when they are created: the
// system's.
int ScreenPixelsPerInch();

// The dots per inch of the monitor window is on where the process is aware of each monitor's
// (Windows 10 1607 and later), else the system's.
int WindowPixelsPerInch(HWND window);

// The outer size of a window of style whose client area is clientWidth x clientHeight, with the
// frame as drawn at pixelsPerInch (at the system's where Windows cannot tell).
SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, int pixelsPerInch);

// Makes a label window as wide and high as its caption in font.
void FitLabelToCaption(HWND label, HFONT font);

// The busy pointer is shown: a command's handler is running.
bool PointerIsBusy();

// The GDI font for a described font.
HFONT CreateGdiFont(const TFont& font);

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Dispatches a message taken from the thread's queue, as the message loop does: the keys that
// move the focus or click a button on a form are handled before the focused control sees them
// (Tab and Shift+Tab everywhere, Enter and the arrows on a button); the rest is translated and
// dispatched.
void DispatchQueuedMessage(const MSG& message);
