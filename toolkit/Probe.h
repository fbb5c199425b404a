#pragma once

// What tests see of a form through the platform underneath: the native controls' geometry,
// texts, fonts, pointers and focus, and simulated keys. For tests only; the program never uses it.

#include "Form.h"
#include "Memo.h"
#include "NarrowText.h"

#include <functional>
#include <string>

namespace Probe {

// Native geometry: a control's bounds in the form's client area; a form's client size (Left and
// Top are the outer frame's position on the desktop).
TRect Bounds(const TControl& control);
TRect Bounds(const TForm& form);
TRect FrameBounds(const TForm& form);
// The size of the desktop: all monitors together.
TRect DesktopBounds();

// The text shown in a label, on a button or in a form's title bar, as UTF-8.
std::string Caption(const TControl& control);
std::string Caption(const TForm& form);

std::string FontFamily(const TControl& control);
// The pixel height of "0" in the control's font, and the screen's dots per inch.
int TextHeight(const TControl& control);
int ScreenPixelsPerInch();
int FontPixelHeight(const TControl& control);
bool HasHandPointer(const TControl& control);
bool IsResizable(const TForm& form);
bool HasMaximizeBox(const TForm& form);

// The control with the keyboard focus, or nullptr.
const TControl* Focused(const TForm& form);
void SetFocus(const TControl& control);

enum class Key {
    Tab,
    BackTab,
    Return,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Delete,
    Home,
    End
};
// Presses key on the focused control, with Shift held down if shift.
void Press(const TForm& form, Key key, bool shift = false);
void TypeText(const TForm& form, const std::string& utf8);
// Puts utf8 on the clipboard and pastes it into the focused control; undoes its last edit.
void Paste(const TForm& form, const std::string& utf8);
void Undo(const TForm& form);
#ifndef _WIN32
// Sends the focused control an input method's composition (empty: the composition ends). The
// Windows boxes compose through the system's IME, which nothing here can drive.
void Compose(const TForm& form, const std::string& utf8);
#endif

// The box's caret position and vertical scroll offset.
int CaretPosition(const TMemo& memo);
void SetCaretPosition(TMemo& memo, int position);
int ScrollOffset(const TMemo& memo);
void SetScrollOffset(TMemo& memo, int offset);

void UseNarrowText(TMemo& memo, const TNarrowText& set);

// Lets the platform handle what is pending: painting, layout, queued events.
void ProcessEvents();

// Lays out and paints the whole form now.
void Repaint(const TForm& form);

// The highest scroll offset of the box.
int ScrollRange(const TMemo& memo);

// The next modal error box, when it appears: its title, text, whether it has the stop icon and
// just an OK button. The box is dismissed afterwards.
struct ErrorBox {
    std::string Title;
    std::string Text;
    bool StopIcon = false;
    bool OkOnly = false;
    bool OthersDisabled = false; // the program's other windows take no input while it is up
};
void OnNextErrorBox(std::function<void(const ErrorBox&)> inspect);

void Minimize(const TForm& form);
void Restore(const TForm& form);

} // namespace Probe
