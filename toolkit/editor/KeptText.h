#pragma once

// Units copied out of a text at the store's width (one byte a unit where the store held them
// so, else UTF-16) and never changed after, so that whoever else needs the same units (the
// undo history and the primary selection after a selection is deleted) shares them instead of
// holding a copy of their own.

#include "TextView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TKeptText {
public:
    TKeptText() = default;
    // A copy of [from, from + count) of text, all within it, at text's width; none for count 0.
    static TKeptText Of(const TTextView& text, std::size_t from, std::size_t count);

    std::size_t Size() const { return View().size(); }
    bool Empty() const { return Size() == 0; }
    // Whether the units are held at one byte each; false when there are none.
    bool Narrow() const { return narrow_ != nullptr; }
    // The units, all in one piece.
    TTextView View() const;
    // The units as Latin-1 bytes while Narrow, else as UTF-16: the other is empty.
    std::string_view NarrowUnits() const { return narrow_ ? *narrow_ : std::string_view(); }
    std::u16string_view WideUnits() const { return wide_ ? *wide_ : std::u16string_view(); }

private:
    std::shared_ptr<const std::string> narrow_;
    std::shared_ptr<const std::u16string> wide_;
};
