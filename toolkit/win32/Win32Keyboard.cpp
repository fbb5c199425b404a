// The keys a form handles itself before its controls see them, as the dialog manager would:
// the focus cycle, Enter on a button, Ctrl+A in an edit box, and the keyboard cues they bring.

#include "Peers.h"

namespace {

// Keyboard cues (focus rectangles) show from the first key that moves the focus on, as in a
// dialog box.
void ShowKeyboardCues(HWND formWindow) {
    SendMessageW(formWindow, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The control of form whose window is window, among those that take the focus.
TControl* TabStopOf(const TForm& form, HWND window) {
    for (TControl* control : form.TabCycle()) {
        if (WindowOf(*control) == window) {
            return control;
        }
    }
    return nullptr;
}

// Tab and Shift+Tab move the focus on everywhere on a form; on a button, Enter clicks it and
// the arrows move the focus on; in an edit box, Ctrl+A selects all. Returns whether message was
// such a key.
bool HandleFormKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    TForm* form = FormWindowOf(GetAncestor(message.hwnd, GA_ROOT));
    TControl* control = form != nullptr ? TabStopOf(*form, message.hwnd) : nullptr;
    if (control == nullptr) {
        return false;
    }
    auto* button = dynamic_cast<TButton*>(control);
    const bool onButton = button != nullptr;
    switch (message.wParam) {
    case VK_TAB:
        ShowKeyboardCues(form->PlatformPeer().window);
        form->FocusNext(*control, GetKeyState(VK_SHIFT) >= 0);
        return true;
    case VK_RETURN:
        if (onButton) {
            button->Click();
        }
        return onButton;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP:
        if (onButton) {
            ShowKeyboardCues(form->PlatformPeer().window);
            form->FocusNext(*control, message.wParam == VK_RIGHT || message.wParam == VK_DOWN);
        }
        return onButton;
    case 'A':
        // Ctrl+A selects the whole text of an edit box, also where the control does not.
        if (dynamic_cast<TMemo*>(control) != nullptr && GetKeyState(VK_CONTROL) < 0 &&
            GetKeyState(VK_MENU) >= 0) {
            SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

void DispatchQueuedMessage(const MSG& message) {
    if (!HandleFormKey(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
