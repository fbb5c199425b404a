#pragma once

// Static text over a form, its caption placed as the description says.

#include "Control.h"
#include "FormDescription.h"

#include <memory>

class TLabel : public TControl {
public:
    TLabel(TForm& owner, const TControlDescription& description);
    ~TLabel() override;

    struct Peer; // the platform's widget
    Peer& PlatformPeer() const { return *peer_; }

private:
    std::unique_ptr<Peer> peer_;
};
