#pragma once

// What tests see of a form through the platform underneath: the native controls' geometry,
// texts, fonts, pointers and focus, and simulated keys. For tests only; the program never uses it.

#include "Form.h"
#include "Memo.h"
#include "NarrowText.h"

#include <functional>
#include <string>
#include <vector>

namespace Probe {

// Native geometry: a control's bounds in the form's client area; a form's client size (Left and
// Top are the outer frame's position on the desktop).
TRect Bounds(const TControl& control);
TRect Bounds(const TForm& form);
TRect FrameBounds(const TForm& form);
// The desktop: the area of all monitors together, from its top left corner.
TRect DesktopBounds();
// Each monitor's area on the desktop.
std::vector<TRect> MonitorBounds();

// The text shown in a label, on a button or in a form's title bar, as UTF-8.
std::string Caption(const TControl& control);
std::string Caption(const TForm& form);

std::string FontFamily(const TControl& control);
// The pixel height of "0" in the control's font, and the screen's dots per inch.
int TextHeight(const TControl& control);
int ScreenPixelsPerInch();
int FontPixelHeight(const TControl& control);
bool HasHandPointer(const TControl& control);
// Whether the pointer is the busy one, over control as anywhere.
bool ShowsBusyPointer(const TControl& control);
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
    End,
    SelectAll // Ctrl+A
};
// Presses key on the focused control, with Shift held down if shift.
void Press(const TForm& form, Key key, bool shift = false);
void TypeText(const TForm& form, const std::string& utf8);
// Puts utf8 on the clipboard; pastes what it holds into the focused control, or both; undoes
// its last edit, and redoes the edit last undone (the Windows boxes' one-step undo undoes its
// undo).
void PutOnClipboard(const std::string& utf8);
void PasteClipboard(const TForm& form);
void Paste(const TForm& form, const std::string& utf8);
void Undo(const TForm& form);
void Redo(const TForm& form);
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

// The system's colours a form description names (clBtnFace, clWindow, clWindowText), each as
// 0xRRGGBB.
struct SystemColours {
    unsigned BtnFace = 0;
    unsigned Window = 0;
    unsigned WindowText = 0;
};
SystemColours CurrentSystemColours();
// Changes the system's colours while the program runs, as a switch of theme (such as to High
// Contrast) does, and lets the program handle the change.
void ChangeSystemColours(const SystemColours& colours);
// The colour (0xRRGGBB) the form's background shows in now; a control's background, and the
// colour its text is drawn in.
unsigned BackgroundColour(const TForm& form);
unsigned BackgroundColour(const TControl& control);
unsigned TextColour(const TControl& control);

// The sizes, in pixels and from the smallest, of the images the form's window icon has to show
// (each square size once).
std::vector<int> IconSizes(const TForm& form);

// The next modal error box, when it appears: its title, text, whether it has the stop icon or
// the warning icon, and just an OK button, and that button's text. The box is dismissed
// afterwards.
struct ErrorBox {
    std::string Title;
    std::string Text;
    bool StopIcon = false;
    bool WarningIcon = false;
    bool OkOnly = false;
    std::string Button;
    bool OthersDisabled = false; // the program's other windows take no input while it is up
};
void OnNextErrorBox(std::function<void(const ErrorBox&)> inspect);

void Minimize(const TForm& form);
void Restore(const TForm& form);

#ifdef _WIN32
// What Windows does when the form's window moves to a monitor of pixelsPerInch: it asks the
// window for its size there (WM_GETDPISCALEDSIZE), else takes the present size scaled by the
// DPIs' ratio, and sends WM_DPICHANGED with a frame of that size at suggestedLeft and
// suggestedTop. Returns the frame it suggested.
TRect MoveToMonitorWithDpi(const TForm& form, int pixelsPerInch, int suggestedLeft,
                           int suggestedTop);

// The colours (0xRRGGBB) the control's client area shows now, row by row from its top left.
std::vector<unsigned> ShownPixels(const TControl& control);

// The outer size (Width and Height) of a frame of the form's style around a client area of
// width x height, as Windows draws frames at pixelsPerInch.
TRect OuterSizeAt(const TForm& form, int width, int height, int pixelsPerInch);

// Whether focus rectangles show on the control (keyboard cues), and hiding them, as after a
// start by mouse; for that, the system setting that always shows them is turned off for the
// session.
bool ShowsKeyboardCues(const TControl& control);
void HideKeyboardCues(const TForm& form);

// From now on the box's edit control has no memory for any text but the empty one.
void RunOutOfSpace(TMemo& memo);
// From now on the box's edit control ignores Ctrl+A, as Windows 7's does.
void IgnoreControlA(TMemo& memo);

// Makes the next creation of a window of the class (such as "BUTTON") on this thread fail; and
// how many form windows live on it.
void FailNextWindowOfClass(const std::wstring& className);
int FormWindowCount();
#endif

} // namespace Probe
