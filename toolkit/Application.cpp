// The parts of the application object that are the same on every platform.

#include "Application.h"

#include "NarrowText.h"
#include "UserMessages.h"

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() {
    forms_.clear();
    mainForm_ = nullptr;
}

namespace {

// The text of the error box for error: the program's own words, or another's message in the
// system's narrow set (bytes that are no character of it shown as UTF-8 would have them).
std::u16string ErrorBoxUnits(const std::exception& error) {
    static const TNarrowText utf8("UTF-8");
    const UserMessages::TErrorText text = UserMessages::ErrorText(error);
    if (!text.Utf8) {
        try {
            return TNarrowText::System().ToUtf16(text.Text);
        } catch (const std::exception&) {
            // No system set to read it in: the box shows the message all the same.
        }
    }
    return utf8.ToUtf16(text.Text);
}

} // namespace

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(ErrorBoxUnits(error), TBoxIcon::Error);
}

std::string TApplication::BoxTitle() const {
    return mainForm_ != nullptr ? std::string(mainForm_->Description().Caption) : title_;
}

void TApplication::Notify(std::string text) {
    if (commandRunning_) {
        notices_.push_back(std::move(text));
    }
}

TApplication::TCommandScope::TCommandScope(TApplication& application) : application_(application) {
    application_.commandRunning_ = true;
    application_.notices_.clear();
}

TApplication::TCommandScope::~TCommandScope() {
    application_.commandRunning_ = false;
}

void TApplication::ShowNotices(bool completed) {
    std::vector<std::string> notices = std::move(notices_);
    notices_.clear();
    if (!completed || notices.empty()) {
        return;
    }
    std::string text;
    for (const std::string& notice : notices) {
        text += text.empty() ? notice : "\n\n" + notice;
    }
    static const TNarrowText utf8("UTF-8");
    ShowErrorBox(utf8.ToUtf16(text), TBoxIcon::Warning);
}
