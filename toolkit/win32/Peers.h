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

private:
    HGDIOBJ handle_;
};

struct TForm::Peer {
    HWND window = nullptr; // destroyed by ~TForm, after the controls
    TGdiObject font;
    TGdiObject background;
    HWND lastFocus = nullptr; // the control that last had the focus
    bool placed = false;
};

struct TLabel::Peer {
    HWND window = nullptr; // a child of the form's window, destroyed with it
};

struct TMemo::Peer {
    HWND window = nullptr;
    const TNarrowText* narrow = nullptr;
};

struct TButton::Peer {
    HWND window = nullptr;
    bool handPointer = false;
};

struct TApplication::Peer {
    bool initialized = false;
};

// The native window behind any control.
HWND WindowOf(const TControl& control);

// Creates a child window of class className on form at the described bounds, in the form's font.
HWND CreateChild(const TForm& form, const wchar_t* className, DWORD style, DWORD exStyle,
                 const TControlDescription& description);

// The screen's dots per inch, by which forms are fitted to it.
int ScreenPixelsPerInch();

// The GDI font for a described font.
HFONT CreateGdiFont(const TFont& font);

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Dispatches a message taken from the thread's queue, as the message loop does: the keys that
// move the focus or click a button on a form are handled before the focused control sees them
// (Tab and Shift+Tab everywhere, Enter and the arrows on a button); the rest is translated and
// dispatched.
void DispatchQueuedMessage(const MSG& message);
