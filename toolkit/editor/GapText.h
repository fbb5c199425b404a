#pragma once

// A text held with a gap where it was last edited, so that an edit moves only the text between
// it and the edit before it, not everything after it, however long the text. Units an input
// method composes can be held at the gap's end, shown in the text without being part of it.
//
// While every unit of the text is below U+0100 the store holds each at one byte (its Latin-1
// byte), half of what UTF-16 takes; the first unit at or above U+0100 put in widens the store
// to UTF-16 once, for good (until the text is assigned anew). The gap lies in memory allocated
// and never written, which costs nothing until it is typed into; a deletion of megabytes gives
// the memory it leaves there back to the system.

#include "TextView.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>

class TGapText {
public:
    TGapText() = default;
    // A copy holds the same text and what is held, in a store of its own; a text moved from is
    // left empty.
    TGapText(const TGapText& other);
    TGapText& operator=(const TGapText& other);
    TGapText(TGapText&& other) noexcept;
    TGapText& operator=(TGapText&& other) noexcept;
    ~TGapText() = default;

    // Takes a copy of text, at one byte a unit if every unit of it is below U+0100.
    void Assign(std::u16string_view text);
    // Takes the Latin-1 text that fill writes to the store it is given, room for most bytes,
    // and gives the length of. Throws std::bad_alloc when there is no room, and passes on what
    // fill throws; either way the text stays as it was.
    void AssignNarrow(std::size_t most, const std::function<std::size_t(char*)>& fill);

    std::size_t Size() const { return capacity_ - gapLength_; }
    // Whether the units are held at one byte each.
    bool Narrow() const { return wide_ == nullptr; }
    char16_t operator[](std::size_t i) const { return View()[i]; }

    // The text as it stands, read across the gap where it lies.
    TTextView View() const;
    // The units [from, from + count), clamped to the text, copied out.
    std::u16string Copy(std::size_t from, std::size_t count) const;

    // Replaces [from, from + removed) with with; both within the text. Throws std::bad_alloc
    // when the text must grow, or widen for a unit at or above U+0100, and cannot, and then
    // changes nothing; never throws when the store needs neither, as when the text does not
    // grow past what it held at most since its last growth and with fits the store's width.
    // Drops what is held.
    void Replace(std::size_t from, std::size_t removed, std::u16string_view with);

    // Shows units at position as if they were inserted there, without their being part of the
    // text (what an input method composes): the gap goes to position and keeps them at its
    // end. Gives back what was held before. Throws std::bad_alloc when the gap must grow or the
    // store widen and cannot, and then changes nothing; never throws for no more units than
    // were held, of the store's width.
    std::u16string Hold(std::size_t position, std::u16string units);
    void Drop() { held_.clear(); }
    // The text with what is held in it, read across the gap; valid until an edit or a new
    // hold.
    TTextView HeldView() const;

private:
    // A store's memory, from operator new and left unwritten, so that what is not written
    // costs nothing.
    struct TRelease {
        void operator()(void* units) const noexcept { ::operator delete(units); }
    };
    template <class Unit> using TUnits = std::unique_ptr<Unit[], TRelease>;
    template <class Unit> static TUnits<Unit> Allocate(std::size_t count);
    template <class Unit>
    static TUnits<Unit> Regapped(const TTextView& text, std::size_t gapStart, std::size_t gap);
    // A new store of capacity units, size of them text, just taken: the gap is all the rest.
    void Took(std::size_t capacity, std::size_t size);

    // Moves the gap to start at position (a distance in units), without changing the text.
    void MoveGap(std::size_t position);
    template <class Unit> void MoveGapIn(Unit* units, std::size_t position);
    // A new store with the gap where it is, at least room units long and an eighth of the
    // text besides, so that typing on grows the text a step at a time; two bytes a unit when
    // wide.
    void Regap(std::size_t room, bool wide);
    // Writes units to the store at at, all of them of its width.
    void Put(std::size_t at, std::u16string_view units);
    // Gives the memory pages that lie wholly in the gap back to the system, which gives them
    // again, zeroed, when they are written: the store keeps its room.
    void ReleaseGap() const noexcept;

    // The text before the gap, the gap, the text after it: in narrow_ at one byte a unit, or
    // in wide_ once a unit did not fit in one. capacity_ units in all.
    TUnits<char> narrow_;
    TUnits<char16_t> wide_;
    std::size_t capacity_ = 0;
    std::size_t gapStart_ = 0;
    std::size_t gapLength_ = 0;
    // What is held, and where: at the gap's end, which stays at heldAt_ until an edit.
    std::u16string held_;
    std::size_t heldAt_ = 0;
};
