#pragma once

// A multi-line edit box: word wrap, no scroll bars, Enter inserts a line break, Tab moves the
// focus on, no length limit, selection shown only while focused. Its text is exchanged as a
// narrow string in the system's narrow character set, with CR LF between lines.

#include "Control.h"
#include "FormDescription.h"

#include <memory>
#include <string>
#include <string_view>

class TMemo : public TControl {
public:
    TMemo(TForm& owner, const TControlDescription& description);
    ~TMemo() override;

    // The box's whole text as a narrow string, lines joined by CR LF; soft wraps are not part
    // of it. A byte that was written and is no character of the set comes back unchanged; a
    // character the set cannot hold becomes "?", and the running command tells the user how
    // many did.
    std::string Text() const;

    // Replaces the box's whole text with text up to its first zero byte, and the running
    // command tells the user of the bytes not shown; does nothing when text equals the box's
    // text byte for byte, so the caret and scroll position then stay. Throws EUserError when
    // the box has no room for the text (it is then left empty) or the conversion fails, and
    // std::length_error for a text longer than the box can hold.
    void SetText(std::string_view text);

    struct Peer;
    Peer& PlatformPeer() const { return *peer_; }

private:
    std::unique_ptr<Peer> peer_;
};
