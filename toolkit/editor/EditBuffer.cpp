#include "EditBuffer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Makes room for one more step, so that adding it cannot fail; the room grows by half at a
// time, so that a long history costs time in proportion to its length.
template <class Steps> void RoomForOneMore(Steps& steps) {
    if (steps.size() == steps.capacity()) {
        steps.reserve(steps.size() + steps.size() / 2 + 16);
    }
}

} // namespace

void TEditBuffer::SetText(std::u16string_view text) {
    if (text.size() > MaxLength) {
        throw std::length_error("文本超出编辑框的容量");
    }
    text_.Assign(text);
    Restart();
}

void TEditBuffer::SetNarrowText(std::size_t most, const std::function<std::size_t(char*)>& fill) {
    if (most > MaxLength) {
        throw std::length_error("文本超出编辑框的容量");
    }
    text_.AssignNarrow(most, fill);
    Restart();
}

void TEditBuffer::Restart() {
    caret_ = anchor_ = 0;
    undo_.clear();
    redo_.clear();
    runOpen_ = false;
    inserted_ = 0;
    last_.reset();
    lastStep_.reset();
}

void TEditBuffer::Select(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, text_.Size());
    caret_ = std::min(caret, text_.Size());
}

bool TEditBuffer::ContinuesRun(std::size_t from, std::size_t to, TEditKind kind) const {
    if (!runOpen_ || undo_.empty() || kind == TEditKind::Other || undo_.back().Kind != kind) {
        return false;
    }
    const TStep& step = undo_.back();
    switch (kind) {
    case TEditKind::Typing:
        // Only from where the last text put in ends: text put in elsewhere since, even if
        // undone, ends the run, as in a standard box.
        return from == to && from == step.From + step.Inserted && step.InsertedUpTo == inserted_;
    case TEditKind::Backspace:
        return step.Inserted == 0 && to == step.From;
    case TEditKind::Delete:
        return step.Inserted == 0 && from == step.From;
    case TEditKind::Other:
        break;
    }
    return false;
}

TTextChange TEditBuffer::Replace(std::size_t from, std::size_t to, std::u16string_view with,
                                 TEditKind kind) {
    from = std::min(from, text_.Size());
    to = std::clamp(to, from, text_.Size());
    if (text_.Size() - (to - from) + with.size() > MaxLength) {
        throw std::length_error("文本超出编辑框的容量");
    }
    if (from == to && with.empty()) {
        last_.reset(); // nothing to roll back: the edit before this one stands
        return {from, 0, 0};
    }
    lastStep_.reset();
    const bool merged = ContinuesRun(from, to, kind);
    // What a step of its own removes is kept at the store's width; a run of Backspaces or
    // Deletes, which more may join, keeps it as UTF-16.
    const bool whole = KeepsWhole(from, to, kind);
    std::u16string removed = whole ? std::u16string() : text_.Copy(from, to - from);
    // Everything that can fail happens before the text changes.
    TStep fresh;
    if (merged) {
        TStep& step = undo_.back();
        step.Away.reserve(step.Away.size() + removed.size());
    } else {
        fresh = {from,        to - from,
                 with.size(), std::move(removed),
                 caret_,      anchor_,
                 kind,        0,
                 false,       whole ? TKeptText::Of(text_.View(), from, to - from) : TKeptText()};
        RoomForOneMore(undo_);
    }
    const TLastEdit last{{from, to - from, with.size()},
                         merged,
                         runOpen_,
                         caret_,
                         anchor_,
                         undo_.empty() ? 0 : undo_.back().InsertedUpTo};
    text_.Replace(from, to - from, with);
    // From here on nothing throws: the strings have their room already.
    if (merged) {
        Merge(undo_.back(), from, removed, with.size());
    } else {
        undo_.push_back(std::move(fresh));
    }
    redo_.clear();
    inserted_ += with.size();
    undo_.back().InsertedUpTo = inserted_;
    caret_ = anchor_ = from + with.size();
    runOpen_ = kind != TEditKind::Other;
    last_ = last;
    return last.Change;
}

bool TEditBuffer::KeepsWhole(std::size_t from, std::size_t to, TEditKind kind) const {
    return !ContinuesRun(from, to, kind) && kind != TEditKind::Backspace &&
           kind != TEditKind::Delete;
}

TKeptText TEditBuffer::LastKept() const {
    return last_ && !last_->Merged ? undo_.back().Kept : TKeptText();
}

void TEditBuffer::Merge(TStep& step, std::size_t from, std::u16string_view removed,
                        std::size_t inserted) {
    step.Inserted += inserted;
    step.Removed += removed.size();
    if (from < step.From) { // a Backspace before the run: kept last first, added at the end
        if (!step.Reversed) {
            std::reverse(step.Away.begin(), step.Away.end());
            step.Reversed = true;
        }
        // Within the room Replace made, so that nothing here can fail.
        const std::size_t kept = step.Away.size();
        step.Away.resize(kept + removed.size());
        std::reverse_copy(removed.begin(), removed.end(),
                          step.Away.begin() + static_cast<std::ptrdiff_t>(kept));
        step.From = from;
    } else {
        step.Away.append(removed);
    }
}

void TEditBuffer::RollBack() noexcept {
    if (!last_) {
        return;
    }
    const TLastEdit last = *last_;
    last_.reset();
    const TTextChange& change = last.Change;
    TStep& step = undo_.back();
    std::u16string_view removed;
    if (!last.Merged) {
        removed = WideUnits(step);
    } else {
        // What the last edit removed ends the units kept, last first after a Backspace.
        const auto tail = step.Away.end() - static_cast<std::ptrdiff_t>(change.Removed);
        if (step.Reversed) {
            std::reverse(tail, step.Away.end());
        }
        removed = std::u16string_view(step.Away).substr(step.Away.size() - change.Removed);
    }
    // Shrinking back needs no memory, and growing back fits the room the text had before.
    text_.Replace(change.From, change.Inserted, removed);
    if (!last.Merged && step.Kept.Narrow()) {
        PutBackNarrow(change.From, 0, step.Kept.NarrowUnits());
    }
    inserted_ -= change.Inserted;
    if (!last.Merged) {
        undo_.pop_back();
    } else {
        step.InsertedUpTo = last.InsertedUpToBefore;
        step.Inserted -= change.Inserted;
        step.Removed -= change.Removed;
        if (step.From == change.From && step.Kind == TEditKind::Backspace) {
            step.From += change.Removed;
        }
        step.Away.resize(step.Away.size() - change.Removed);
    }
    caret_ = last.CaretBefore;
    anchor_ = last.AnchorBefore;
    runOpen_ = last.RunWasOpen;
}

void TEditBuffer::RollBackStep() noexcept {
    if (!lastStep_) {
        return;
    }
    TLastStep last = std::move(*lastStep_);
    lastStep_.reset();
    std::vector<TStep>& from = last.Undoing ? undo_ : redo_;
    std::vector<TStep>& to = last.Undoing ? redo_ : undo_;
    TStep& step = to.back();
    // The text had this room before the step, and each history the room for its step.
    text_.Replace(last.Change.From, last.Change.Inserted, WideUnits(step));
    PutBackNarrow(last.Change.From, 0, step.Kept.NarrowUnits());
    step.Away = std::move(last.PutBack);
    step.Kept = std::move(last.PutBackKept);
    from.push_back(std::move(step));
    to.pop_back();
    caret_ = last.CaretBefore;
    anchor_ = last.AnchorBefore;
    runOpen_ = last.RunWasOpen;
}

void TEditBuffer::InOrder(TStep& step) noexcept {
    if (step.Reversed) {
        std::reverse(step.Away.begin(), step.Away.end());
        step.Reversed = false;
    }
}

TTextChange TEditBuffer::ChangeOf(const TStep& step, bool undoing) {
    const std::size_t removed = undoing ? step.Inserted : step.Removed;
    const std::size_t inserted = undoing ? step.Removed : step.Inserted;
    return {step.From, removed, inserted};
}

std::optional<TTextChange> TEditBuffer::NextUndo() const {
    return undo_.empty() ? std::nullopt : std::optional(ChangeOf(undo_.back(), true));
}

std::optional<TTextChange> TEditBuffer::NextRedo() const {
    return redo_.empty() ? std::nullopt : std::optional(ChangeOf(redo_.back(), false));
}

void TEditBuffer::PutBackNarrow(std::size_t from, std::size_t removed, std::string_view narrow) {
    std::array<char16_t, 4096> piece{};
    std::size_t done = 0;
    do {
        const std::size_t n = std::min(piece.size(), narrow.size() - done);
        std::transform(narrow.begin() + static_cast<std::ptrdiff_t>(done),
                       narrow.begin() + static_cast<std::ptrdiff_t>(done + n), piece.begin(),
                       [](char unit) { return static_cast<unsigned char>(unit); });
        // Each piece goes in where the gap now is, after the one before.
        text_.Replace(from + done, removed, {piece.data(), n});
        removed = 0;
        done += n;
    } while (done < narrow.size());
}

std::optional<TTextChange> TEditBuffer::Undo() {
    return Step(undo_, redo_, true);
}

std::optional<TTextChange> TEditBuffer::Redo() {
    return Step(redo_, undo_, false);
}

std::optional<TTextChange> TEditBuffer::Step(std::vector<TStep>& from, std::vector<TStep>& to,
                                             bool undoing) {
    if (from.empty()) {
        return std::nullopt;
    }
    RoomForOneMore(to);
    TStep& step = from.back();
    InOrder(step);
    const TTextChange change = ChangeOf(step, undoing);
    // What the step takes out of the text is kept for going the other way; what it puts back
    // is kept only until the step is settled, for RollBackStep.
    // At the store's width: a step undone or redone is joined by no other.
    TKeptText takenOut = TKeptText::Of(text_.View(), change.From, change.Removed);
    if (!step.Kept.Narrow()) {
        text_.Replace(change.From, change.Removed, WideUnits(step));
    } else if (text_.Narrow()) {
        PutBackNarrow(change.From, change.Removed, step.Kept.NarrowUnits());
    } else {
        // A store widened since may not have the room: it grows for the whole, or fails whole.
        const std::string_view narrow = step.Kept.NarrowUnits();
        std::u16string wide(narrow.size(), u'\0');
        std::ranges::transform(narrow, wide.begin(),
                               [](char unit) { return static_cast<unsigned char>(unit); });
        text_.Replace(change.From, change.Removed, wide);
    }
    lastStep_ = TLastStep{change,  undoing,  std::move(step.Away), caret_,
                          anchor_, runOpen_, std::move(step.Kept)};
    step.Away.clear();
    step.Kept = std::move(takenOut);
    // Undo and redo leave the caret after what they bring back, selecting nothing.
    caret_ = anchor_ = change.From + change.Inserted;
    to.push_back(std::move(step));
    from.pop_back();
    // Typing on from where the step now last in the history ended continues it; Backspaces and
    // Deletes start anew.
    runOpen_ = !undo_.empty() && undo_.back().Kind == TEditKind::Typing;
    last_.reset();
    return change;
}
