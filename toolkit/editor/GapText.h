#pragma once

// A text held with a gap where it was last edited, so that an edit moves only the text between
// it and the edit before it, not everything after it, however long the text. Units an input
// method composes can be held at the gap's end, shown in the text without being part of it.

#include "TextView.h"

#include <cstddef>
#include <string>
#include <string_view>

class TGapText {
public:
    // How far past what is held a reader may look in one piece with the held units left
    // where they are, in units.
    static constexpr std::size_t kHeldReach = std::size_t{1} << 17;

    // Takes text as it is, some of its spare capacity for the first gap.
    void Assign(std::u16string text);

    std::size_t Size() const { return store_.size() - gapLength_; }
    char16_t operator[](std::size_t i) const { return store_[i < gapStart_ ? i : i + gapLength_]; }

    // The text as it stands, read across the gap where it lies.
    TTextView View() const {
        return {store_.data(), gapStart_, store_.data() + gapLength_, Size()};
    }
    // The text from its start to at least end (the whole of it if shorter) in one piece,
    // moving the gap past end if it lies before: costs what the gap moves. Valid until an edit
    // or a new hold.
    std::u16string_view Prefix(std::size_t end) const;
    // The whole text in one piece.
    std::u16string_view Whole() const { return Prefix(Size()); }
    // The units [from, from + count), clamped to the text, copied out.
    std::u16string Copy(std::size_t from, std::size_t count) const;

    // Replaces [from, from + removed) with with; both within the text. Throws std::bad_alloc
    // when the text must grow and cannot, and then changes nothing; never throws when the text
    // does not grow past what it held at most since its last growth. Drops what is held.
    void Replace(std::size_t from, std::size_t removed, std::u16string_view with);

    // Shows units at position as if they were inserted there, without their being part of the
    // text (what an input method composes): the gap goes to position and keeps them at its
    // end. Gives back what was held before. Throws std::bad_alloc when the gap must grow and
    // cannot, and then changes nothing; never throws for no more units than were held.
    std::u16string Hold(std::size_t position, std::u16string units);
    void Drop();
    // The text with what is held in it, read across the gap; valid until an edit or a new
    // hold. Costs nothing while readers looked no further than kHeldReach past what is held;
    // after a look at the whole text, a copy of it with the held units in.
    TTextView HeldView() const;

private:
    // Moves the gap to start at position (a distance in units), without changing the text.
    void MoveGap(std::size_t position) const;
    // A new store with the gap where it is, at least room units long and an eighth of the
    // text besides, so that typing on grows the text a step at a time.
    void Grow(std::size_t room);

    // The text before the gap, the gap, the text after it. Moving the gap changes no text, so
    // a reader may move it.
    mutable std::u16string store_;
    mutable std::size_t gapStart_ = 0;
    std::size_t gapLength_ = 0;
    // What is held, where, and how far readers have looked in one piece since it was held:
    // while that stays within the gap's length past it, the gap's end still holds it.
    std::u16string held_;
    std::size_t heldAt_ = 0;
    mutable std::size_t lookedTo_ = 0;
    mutable std::u16string heldCopy_; // the text with what is held, once readers looked far
};
