#pragma once

// A text as the edit box's store holds it after an edit somewhere: on both sides of a gap, and at
// one byte a unit where every unit is below U+0100, so that a test reads it as the box does.

#include "editor/TextView.h"

#include <algorithm>
#include <string>

class TStoreView {
public:
    TStoreView(const std::u16string& text, std::size_t gap)
        : narrow_(
              std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; })),
          latin1_(narrow_ ? std::string(text.begin(), text.end()) : std::string()),
          view_(narrow_ ? TTextView(latin1_.data(), gap, latin1_.data(), text.size())
                        : TTextView(text.data(), gap, text.data(), text.size())) {}
    TStoreView(const TStoreView&) = delete;
    TStoreView& operator=(const TStoreView&) = delete;

    const TTextView& View() const { return view_; }
    bool Narrow() const { return narrow_; }

private:
    bool narrow_;
    std::string latin1_;
    TTextView view_;
};
