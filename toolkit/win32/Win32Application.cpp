#include "../Scaling.h"
#include "../UserMessages.h"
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

namespace {

// While it lives, the first message box the thread shows gets the program's own label on its
// OK button, instead of the one in the language of Windows' own dialogs.
class TOkButtonLabel {
public:
    TOkButtonLabel() : hook_(SetWindowsHookExW(WH_CBT, Label, nullptr, GetCurrentThreadId())) {
        active_ = this;
    }
    TOkButtonLabel(const TOkButtonLabel&) = delete;
    TOkButtonLabel& operator=(const TOkButtonLabel&) = delete;
    ~TOkButtonLabel() {
        Unhook();
        active_ = nullptr;
    }

private:
    void Unhook() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
            hook_ = nullptr;
        }
    }

    static LRESULT CALLBACK Label(int code, WPARAM wParam, LPARAM lParam) {
        const HHOOK hook = active_ != nullptr ? active_->hook_ : nullptr;
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[8] = {};
        if (code == HCBT_ACTIVATE && active_ != nullptr && GetClassNameW(window, name, 8) > 0 &&
            lstrcmpiW(name, L"#32770") == 0) {
            if (const HWND ok = GetDlgItem(window, IDOK)) {
                SetWindowTextW(ok, WideFromUtf8(UserMessages::OkButton()).c_str());
            }
            active_->Unhook();
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }

    static inline thread_local TOkButtonLabel* active_ = nullptr;
    HHOOK hook_;
};

} // namespace

void TApplication::ShowErrorBox(const std::u16string& text, TBoxIcon icon) {
    const TOkButtonLabel label;
    // Task-modal without an owner: every window of the program is disabled until it is closed.
    const UINT iconStyle = icon == TBoxIcon::Warning ? MB_ICONWARNING : MB_ICONSTOP;
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()),
                WideFromUtf8(BoxTitle()).c_str(), MB_OK | iconStyle | MB_TASKMODAL);
}
