/*
 * Starts the program, runs its message loop and shows errors. Initialize does its work once and
 * sets title_, which ShowErrorBox uses as its caption. Run returns at once without a main form;
 * otherwise both the end of its loop and the destructor go through Shutdown.
 */
#include "../Scaling.h"
#include "Peers.h"

#include <commctrl.h>

TApplication::TApplication() : peer_(std::make_unique<Peer>()) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Shutdown() {
    DestroyForms();
}

void TApplication::Initialize() {
    if (peer_->initialized) {
        return;
    }
    peer_->initialized = true;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles, 260
    // to 520 and on; a failure returns 0 and leaves the path empty.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    title_ = ApplicationTitleFromPath(Utf8FromWide(path));
}

void TApplication::Run() {
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->Show();
    MSG message;
    // WM_QUIT gives 0 and an error -1, so comparing with > 0 ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchQueuedMessage(message);
    }
    Shutdown();
}

void TApplication::ShowErrorBox(const std::u16string& text) {
    // Task-modal without an owner: every window of the program is disabled until it is closed.
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()),
                WideFromUtf8(title_).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
