/*
 * Turns a key event into an editing command in two passes. The event is first held against a table
 * of Qt's standard shortcuts, whose keys the platform decides, and the first match ends the
 * search. An event that matches none is reduced to the core's own key and modifier bits, free of
 * Qt types, and the key map's answer is returned as it is. Nothing is kept between calls.
 */
#include "MemoKeys.h"

#include "../editor/KeyMap.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// The desktop's standard shortcuts, each with the command it gives, in the order they are
// matched.
struct TStandardCommand {
    QKeySequence::StandardKey Key;
    TEditCommand Command;
};

// The flag is true on the Select entries, which share their command with the Move entry above
// them.
constexpr TStandardCommand kStandardCommands[] = {
    {QKeySequence::MoveToNextWord, {TCommandKind::WordRight, false}},
    {QKeySequence::SelectNextWord, {TCommandKind::WordRight, true}},
    {QKeySequence::MoveToPreviousWord, {TCommandKind::WordLeft, false}},
    {QKeySequence::SelectPreviousWord, {TCommandKind::WordLeft, true}},
    {QKeySequence::MoveToStartOfDocument, {TCommandKind::DocumentStart, false}},
    {QKeySequence::SelectStartOfDocument, {TCommandKind::DocumentStart, true}},
    {QKeySequence::MoveToEndOfDocument, {TCommandKind::DocumentEnd, false}},
    {QKeySequence::SelectEndOfDocument, {TCommandKind::DocumentEnd, true}},
    {QKeySequence::MoveToStartOfLine, {TCommandKind::LineStart, false}},
    {QKeySequence::SelectStartOfLine, {TCommandKind::LineStart, true}},
    {QKeySequence::MoveToEndOfLine, {TCommandKind::LineEnd, false}},
    {QKeySequence::SelectEndOfLine, {TCommandKind::LineEnd, true}},
    {QKeySequence::DeleteStartOfWord, {TCommandKind::DeleteWordBackward, false}},
    {QKeySequence::DeleteEndOfWord, {TCommandKind::DeleteWordForward, false}},
    {QKeySequence::Copy, {TCommandKind::Copy, false}},
    {QKeySequence::Cut, {TCommandKind::Cut, false}},
    {QKeySequence::Paste, {TCommandKind::Paste, false}},
    {QKeySequence::Undo, {TCommandKind::Undo, false}},
    {QKeySequence::Redo, {TCommandKind::Redo, false}},
    {QKeySequence::SelectAll, {TCommandKind::SelectAll, false}},
};

TKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return TKey::Left;
    case Qt::Key_Right:
        return TKey::Right;
    case Qt::Key_Up:
        return TKey::Up;
    case Qt::Key_Down:
        return TKey::Down;
    case Qt::Key_PageUp:
        return TKey::PageUp;
    case Qt::Key_PageDown:
        return TKey::PageDown;
    case Qt::Key_Backspace:
        return TKey::Backspace;
    case Qt::Key_Delete:
        return TKey::Delete;
    case Qt::Key_Return:
    // The keypad's Enter becomes the same key as Return; only the modifier bits can still tell
    // them apart.
    case Qt::Key_Enter:
        return TKey::Return;
    case Qt::Key_Y:
        return TKey::Y;
    default:
        // Letters other than Y end here too, so the key map cannot tell one from another.
        return TKey::Other;
    }
}

unsigned ModifiersOf(Qt::KeyboardModifiers modifiers) {
    const std::pair<Qt::KeyboardModifier, TKeyModifier> known[] = {
        {Qt::ShiftModifier, kShift},
        {Qt::ControlModifier, kControl},
        {Qt::AltModifier, kAlt},
        {Qt::MetaModifier, kMeta},
    };
    unsigned bits = 0;
    for (const auto& [qt, bit] : known) {
        if (modifiers.testFlag(qt)) {
            bits |= bit;
            // Each known modifier is taken out once translated, so what is left at the end is one
            // the core has no bit for: Shift with the keypad's modifier gives kShift |
            // kOtherModifier, not plain kShift.
            modifiers &= ~qt;
        }
    }
    return modifiers != Qt::NoModifier ? bits | kOtherModifier : bits;
}

} // namespace

std::optional<TEditCommand> MemoKeys::CommandFor(const QKeyEvent& event) {
    for (const TStandardCommand& standard : kStandardCommands) {
        if (event.matches(standard.Key)) {
            return standard.Command;
        }
    }
    // Reached only when no standard shortcut matched, so a desktop's binding wins over the key
    // map's for the same keys.
    return KeyMap::CommandFor({KeyOf(event.key()), ModifiersOf(event.modifiers())});
}
