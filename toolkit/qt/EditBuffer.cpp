/*
 * Holds the box's text in one UTF-16 string with a caret and an anchor, and records edits as
 * steps. Replace changes the text and either pushes an undo step or merges the edit into the
 * newest one while a run of the same kind goes on; Undo and Redo move the newest step from one
 * stack to the other. A step's offsets fit only the text as the neighbouring steps left it, so
 * steps go strictly newest first. RollBack takes back the last Replace with what last_ kept of it.
 */
#include "EditBuffer.h"

#include <stdexcept>

void TEditBuffer::SetText(std::u16string text) {
    if (text.size() > MaxLength) {
        throw std::length_error("文本超出编辑框的容量");
    }
    // The length check comes first, so a text that is too long leaves the old one with its undo
    // steps in place. The steps go with the old text because their offsets mean nothing in the new
    // one.
    text_ = std::move(text);
    caret_ = anchor_ = 0;
    undo_.clear();
    redo_.clear();
    runOpen_ = false;
    last_.reset();
}

void TEditBuffer::Select(std::size_t anchor, std::size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    // Moving the selection ends the run, so typing afterwards starts an undo step of its own even
    // at the same place.
    runOpen_ = false;
}

// Tells whether an edit carries on the newest step. After typing "ab" at 5 the next typing must
// insert at 7 (5 + 2); a Backspace must end where the step starts, and a Delete must start there.
bool TEditBuffer::ContinuesRun(std::size_t from, std::size_t to, TEditKind kind) const {
    if (!runOpen_ || undo_.empty() || kind == TEditKind::Other || undo_.back().Kind != kind) {
        return false;
    }
    const TStep& step = undo_.back();
    switch (kind) {
    case TEditKind::Typing:
        return from == to && from == step.From + step.Inserted.size();
    case TEditKind::Backspace:
        return step.Inserted.empty() && to == step.From;
    case TEditKind::Delete:
        return step.Inserted.empty() && from == step.From;
    case TEditKind::Other:
        break;
    }
    return false;
}

TTextChange TEditBuffer::Replace(std::size_t from, std::size_t to, std::u16string_view with,
                                 TEditKind kind) {
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    if (text_.size() - (to - from) + with.size() > MaxLength) {
        throw std::length_error("文本超出编辑框的容量");
    }
    // An edit that changes nothing returns before the redo steps, the open run and last_ are
    // touched.
    if (from == to && with.empty()) {
        return {from, 0, 0};
    }
    const std::u16string_view removed = std::u16string_view(text_).substr(from, to - from);
    const bool merged = ContinuesRun(from, to, kind);
    // Everything that can fail happens before the text changes.
    TStep fresh;
    if (merged) {
        TStep& step = undo_.back();
        step.Inserted.reserve(step.Inserted.size() + with.size());
        step.Removed.reserve(step.Removed.size() + removed.size());
    } else {
        fresh = {from, std::u16string(removed), std::u16string(with), caret_, anchor_, kind};
        undo_.reserve(undo_.size() + 1);
    }
    std::u16string saved;
    if (merged && !removed.empty()) {
        saved = removed; // the view goes stale once the text changes
    }
    // Taken before the caret and runOpen_ change below, since RollBack puts these values back.
    const TLastEdit last{{from, to - from, with.size()}, merged, runOpen_, caret_, anchor_};
    text_.replace(from, to - from, with);
    // From here on nothing throws: the strings have their room already.
    if (merged) {
        Merge(undo_.back(), from, saved, with);
    } else {
        undo_.push_back(std::move(fresh));
    }
    // The redo steps were recorded against the text before this edit, so their offsets no longer
    // apply.
    redo_.clear();
    caret_ = anchor_ = from + with.size();
    runOpen_ = kind != TEditKind::Other;
    last_ = last;
    return last.Change;
}

// Keeps Removed in text order. In "abcd", Backspace takes "d" at 3, then "c" at 2: "c" goes in
// front, giving "cd" from 2. Delete at 1 takes "b", then "c", and appends, giving "bc" from 1.
void TEditBuffer::Merge(TStep& step, std::size_t from, std::u16string_view removed,
                        std::u16string_view with) {
    step.Inserted.append(with);
    if (from < step.From) { // a Backspace before the run
        step.Removed.insert(0, removed);
        step.From = from;
    } else {
        step.Removed.append(removed);
    }
}

// Works once for each Replace, as last_ is cleared here; Undo, Redo and SetText clear it too, so
// undo_.back() is still the step that holds the edit.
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
        removed = step.Removed;
    } else if (step.From == change.From && step.Kind == TEditKind::Backspace) {
        // A merged Backspace put its units at the front of Removed, other merged edits at the end;
        // only that part belongs to the last edit.
        removed = std::u16string_view(step.Removed).substr(0, change.Removed);
    } else {
        removed = std::u16string_view(step.Removed).substr(step.Removed.size() - change.Removed);
    }
    // Shrinking back needs no memory, and growing back fits the room the text had before.
    text_.replace(change.From, change.Inserted, removed);
    // The step shrinks only after the text is restored, because removed is a view into it.
    if (!last.Merged) {
        undo_.pop_back();
    } else {
        step.Inserted.resize(step.Inserted.size() - change.Inserted);
        if (step.From == change.From && step.Kind == TEditKind::Backspace) {
            step.Removed.erase(0, change.Removed);
            step.From += change.Removed;
        } else {
            step.Removed.resize(step.Removed.size() - change.Removed);
        }
    }
    caret_ = last.CaretBefore;
    anchor_ = last.AnchorBefore;
    runOpen_ = last.RunWasOpen;
}

std::optional<TTextChange> TEditBuffer::NextUndo() const {
    if (undo_.empty()) {
        return std::nullopt;
    }
    const TStep& step = undo_.back();
    // Gives the change Undo would make, without making it: a step that put "xyz" in place of "ab"
    // at 2 gives {2, 3, 2}, three units out and two in.
    return TTextChange{step.From, step.Inserted.size(), step.Removed.size()};
}

std::optional<TTextChange> TEditBuffer::NextRedo() const {
    if (redo_.empty()) {
        return std::nullopt;
    }
    const TStep& step = redo_.back();
    return TTextChange{step.From, step.Removed.size(), step.Inserted.size()};
}

std::optional<TTextChange> TEditBuffer::Undo() {
    if (undo_.empty()) {
        return std::nullopt;
    }
    // Room is made before the text changes, so the push below cannot fail with the text already
    // undone.
    redo_.reserve(redo_.size() + 1);
    TStep& step = undo_.back();
    text_.replace(step.From, step.Inserted.size(), step.Removed);
    const TTextChange change{step.From, step.Inserted.size(), step.Removed.size()};
    // The restored text ends up selected, with the caret at its end; Redo leaves only a caret
    // after the inserted text.
    anchor_ = step.From;
    caret_ = step.From + step.Removed.size();
    redo_.push_back(std::move(step));
    undo_.pop_back();
    runOpen_ = false;
    last_.reset();
    return change;
}

std::optional<TTextChange> TEditBuffer::Redo() {
    if (redo_.empty()) {
        return std::nullopt;
    }
    undo_.reserve(undo_.size() + 1);
    TStep& step = redo_.back();
    text_.replace(step.From, step.Removed.size(), step.Inserted);
    // Sizes are read before the step is moved away, which may empty its strings.
    const TTextChange change{step.From, step.Removed.size(), step.Inserted.size()};
    caret_ = anchor_ = step.From + step.Inserted.size();
    undo_.push_back(std::move(step));
    redo_.pop_back();
    runOpen_ = false;
    last_.reset();
    return change;
}
