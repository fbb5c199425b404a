#include "GapText.h"

#include <algorithm>
#include <functional>

void TGapText::Assign(std::u16string text) {
    // Room that is there already becomes the first gap, as much of it as typing may use soon:
    // the rest stays untouched, costing no memory.
    const std::size_t size = text.size();
    text.resize(size + std::min(text.capacity() - size, std::max<std::size_t>(size / 8, 4096)));
    store_ = std::move(text);
    gapStart_ = size;
    gapLength_ = store_.size() - size;
    Drop();
}

std::u16string_view TGapText::Prefix(std::size_t end) const {
    end = std::min(end, Size());
    if (gapStart_ < end) {
        MoveGap(end);
    }
    lookedTo_ = std::max(lookedTo_, end);
    return {store_.data(), end};
}

std::u16string TGapText::Copy(std::size_t from, std::size_t count) const {
    std::u16string scratch;
    const std::u16string_view piece = View().Piece(from, count, scratch);
    return scratch.empty() ? std::u16string(piece) : scratch;
}

void TGapText::Replace(std::size_t from, std::size_t removed, std::u16string_view with) {
    const std::less<const char16_t*> before;
    if (!with.empty() && !before(with.data(), store_.data()) &&
        before(with.data(), store_.data() + store_.size())) {
        // Units of this very text, which moving the gap would move under them.
        Replace(from, removed, std::u16string(with));
        return;
    }
    if (with.size() > gapLength_ + removed) {
        Grow(with.size() - removed);
    }
    Drop();
    // The gap moves to the end of what is removed, and the edit takes or gives units at its
    // front.
    MoveGap(from + removed);
    std::copy(with.begin(), with.end(), store_.begin() + static_cast<std::ptrdiff_t>(from));
    gapStart_ = from + with.size();
    gapLength_ = gapLength_ + removed - with.size();
}

std::u16string TGapText::Hold(std::size_t position, std::u16string units) {
    // Room for the units and for readers to look past them without disturbing them, and for
    // the longer ones an input method goes on to compose, so that they need no new store.
    if (units.size() + kHeldReach > gapLength_) {
        Grow(units.size() + 2 * kHeldReach);
    }
    MoveGap(position);
    std::copy(units.begin(), units.end(),
              store_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + gapLength_ - units.size()));
    std::swap(held_, units);
    heldAt_ = position;
    lookedTo_ = position;
    heldCopy_.clear();
    return units;
}

void TGapText::Drop() {
    held_.clear();
    heldCopy_.clear();
    heldCopy_.shrink_to_fit();
}

TTextView TGapText::HeldView() const {
    if (held_.empty()) {
        return View();
    }
    const std::size_t held = held_.size();
    if (lookedTo_ <= heldAt_ + gapLength_ - held) {
        // The gap has moved on from the held units by no more than leaves them where they are,
        // and moving it back writes nothing a reader was given.
        MoveGap(heldAt_);
        return {store_.data(), gapStart_, store_.data() + gapLength_ - held, Size() + held};
    }
    if (heldCopy_.empty()) {
        const TTextView text = View();
        std::u16string scratch;
        heldCopy_.reserve(Size() + held);
        heldCopy_.append(text.Piece(0, heldAt_, scratch));
        heldCopy_.append(held_);
        heldCopy_.append(text.Piece(heldAt_, Size() - heldAt_, scratch));
    }
    return heldCopy_;
}

void TGapText::Grow(std::size_t room) {
    const std::size_t gap = std::max({room, Size() / 8, std::size_t{4096}});
    std::u16string store;
    store.reserve(Size() + gap);
    std::u16string scratch;
    const TTextView text = View();
    store.append(text.Piece(0, gapStart_, scratch));
    store.append(gap, u'\0');
    store.append(text.Piece(gapStart_, Size() - gapStart_, scratch));
    store_.swap(store);
    gapLength_ = gap;
}

void TGapText::MoveGap(std::size_t position) const {
    const auto at = [this](std::size_t i) {
        return store_.begin() + static_cast<std::ptrdiff_t>(i);
    };
    if (position < gapStart_) {
        std::copy_backward(at(position), at(gapStart_), at(gapStart_ + gapLength_));
    } else if (position > gapStart_) {
        std::copy(at(gapStart_ + gapLength_), at(position + gapLength_), at(gapStart_));
    }
    gapStart_ = position;
}
