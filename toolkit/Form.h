#pragma once

// A top-level window created from a form description: a fixed frame, the description's font
// for every control, its controls created and owned by the form and found by name, the focus
// cycling through them in tab order.

#include "Control.h"
#include "FormDescription.h"

#include <memory>
#include <string_view>
#include <vector>

class TForm : public TObject {
public:
    explicit TForm(const TFormDescription& description);
    ~TForm() override;

    std::string_view Name() const { return description_.Name; }

    // The control called name, or nullptr.
    TControl* FindControl(std::string_view name) const;

    // The description this form was created from, after fitting it to the screen.
    const TFormDescription& Description() const { return description_; }

    // The controls that take the focus, in tab order.
    const std::vector<TControl*>& TabCycle() const { return tabCycle_; }

    // The control after (or before) current in the tab cycle, wrapping; nullptr if current is
    // not in it.
    TControl* NextInTabCycle(const TControl& current, bool forward) const;

    // Moves the focus to NextInTabCycle(current, forward).
    void FocusNext(const TControl& current, bool forward);

    void Show();

    struct Peer;
    Peer& PlatformPeer() const { return *peer_; }

private:
    // Creates the controls of the description on the form's window, and the tab cycle; a
    // focus control that names no control is an error in the program (std::logic_error).
    void CreateControls();
    void CheckFocusControls() const;

    TFormDescription description_;
    std::unique_ptr<Peer> peer_; // the window; destroyed after the controls on it
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<TControl*> tabCycle_;
};
