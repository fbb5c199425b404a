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

    struct Peer;

    // Destroys the forms, then the platform's services, which must not outlive the program's
    // own lifetime (they cannot be torn down from exit handlers). Run does it when its loop ends.
    void Shutdown();

private:
    void AddForm(std::unique_ptr<TForm> form);
    void DestroyForms();

    std::unique_ptr<Peer> peer_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::string title_;
};

// The program's one application object.
extern TApplication* const Application;
