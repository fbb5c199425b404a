#pragma once

// A push button. A click, by pointer, Space or Enter, runs OnClick; an exception it raises goes
// to the application's default error box.

#include "Control.h"
#include "FormDescription.h"

#include <functional>
#include <memory>

class TButton : public TControl {
public:
    TButton(TForm& owner, const TControlDescription& description);
    ~TButton() override;

    std::function<void(TObject* sender)> OnClick;

    // Runs OnClick as a user's click does.
    void Click();

    struct Peer;
    Peer& PlatformPeer() const { return *peer_; }

private:
    std::unique_ptr<Peer> peer_;
};
