#pragma once

// The application object: owns the forms, makes the first one created the main form, runs the
// message loop until the main form closes, and shows the default error box for exceptions that
// escape an event handler.

#include "Form.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    // Starts the platform's user-interface services; call once, before any form is created.
    void Initialize();

    // Creates a form of class Form, owned by the application; the first one becomes MainForm.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AddForm(std::move(form));
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it is closed.
    void Run();

    // The title of the error box and the taskbar entry: from the executable's name.
    const std::string& Title() const { return title_; }

    // The default error box for error, modal: the title, the stop icon, one OK button.
    void ShowException(const std::exception& error);

    // Runs action; an exception escaping it is shown in the default error box.
    template <class Action> void Guarded(Action&& action) {
        try {
            action();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }

    // Runs a user's command as Guarded does. When it ends without an exception, the notices
    // told during it (Notify) are shown once, together, in the default error box.
    template <class Action> void RunCommand(Action&& action) {
        if (commandRunning_) {
            action();
            return;
        }
        bool completed = false;
        {
            const TCommandScope scope(*this);
            Guarded([&] {
                action();
                completed = true;
            });
        }
        ShowNotices(completed);
    }

    // Tells the user, when the running command has ended, of something it did that they would
    // not see (text, UTF-8); outside a command it is dropped, the caller being the program.
    void Notify(std::string text);

    struct Peer;

    // Destroys the forms, then the platform's services, which must not outlive the program's
    // own lifetime (they cannot be torn down from exit handlers). Run does it when its loop ends.
    void Shutdown();

private:
    // Marks a command as running for as long as it lives, with no notices at its start.
    class TCommandScope {
    public:
        explicit TCommandScope(TApplication& application);
        TCommandScope(const TCommandScope&) = delete;
        TCommandScope& operator=(const TCommandScope&) = delete;
        ~TCommandScope();

    private:
        TApplication& application_;
    };

    // Shows the notices of the command that ended, if it completed, and forgets them.
    void ShowNotices(bool completed);

    // Which icon the default error box shows: a failure's, or a notice's of what a command did.
    enum class TBoxIcon { Error, Warning };

    // The default error box with text, modal: the title BoxTitle gives, the icon, one OK button
    // labelled in Chinese.
    void ShowErrorBox(const std::u16string& text, TBoxIcon icon);

    // The error box's title: the main form's caption, the program's name as its window shows
    // it; Title before there is a main form.
    std::string BoxTitle() const;

    void AddForm(std::unique_ptr<TForm> form);
    void DestroyForms();

    std::unique_ptr<Peer> peer_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::string title_;
    bool commandRunning_ = false;
    std::vector<std::string> notices_; // of the running command, UTF-8
};

// The program's one application object.
extern TApplication* const Application;
