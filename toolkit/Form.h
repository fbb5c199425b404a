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

    const std::string& Name() const { return name_; }

    // The control called name, or nullptr.
    TControl* FindControl(std::string_view name) const;

    // The description this form was created from, after fitting it to the screen.
    const TFormDescription& Description() const { return description_; }

    // The controls that take the focus, in tab order.
    const std::vector<TControl*>& TabCycle() const { return tabCycle_; }

    // Moves the focus to the next (or previous) control of the tab cycle from current, wrapping.
    void FocusNext(const TControl& current, bool forward);

    void Show();

    struct Peer;
    Peer& PlatformPeer() const { return *peer_; }

private:
    std::string name_;
    TFormDescription description_;
    std::unique_ptr<Peer> peer_; // the window; destroyed after the controls on it
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<TControl*> tabCycle_;
};
