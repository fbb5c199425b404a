// The box and an input method: what it composes, held in the text store and shown at the caret
// until it commits, and what the box tells it of the text around the caret.

#include "MemoAccessible.h"
#include "MemoBox.h"
#include "MemoBoxParts.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <algorithm>

using namespace MemoBoxParts;

void MemoBox::SetComposition(const QString& preedit,
                             const QList<QInputMethodEvent::Attribute>& attributes) {
    if (preedit.isEmpty()) {
        EndComposition();
        return;
    }
    const std::size_t caret = buffer_.Caret();
    if (Composing()) {
        // In place: a failure shows what was composed before, as it was.
        const TTextChange change{caret, static_cast<std::size_t>(preedit_.size()),
                                 static_cast<std::size_t>(preedit.size())};
        std::u16string before = buffer_.Hold(caret, std::u16string(View(preedit)));
        try {
            RewrapAfterEdit(ShownView(), lines_, change);
        } catch (...) {
            buffer_.Hold(caret, std::move(before));
            throw;
        }
        TakeComposition(preedit, attributes);
        return;
    }
    // The lines up to the caret are wrapped first, once for the text's own lines; then the
    // composition is held in the text store and its lines wrapped in.
    WrapOnThroughPosition(CaretPosition());
    // Composing replaces the selection, as typing does; a composition that cannot start leaves
    // it as it was, as a failed edit does.
    const bool replacing = buffer_.HasSelection();
    const qsizetype from = SelectionStart();
    DeleteSelectionOr(0, 0, TEditKind::Other);
    try {
        buffer_.Hold(buffer_.Caret(), std::u16string(View(preedit)));
        RewrapAfterEdit(buffer_.HeldView(), lines_,
                        {buffer_.Caret(), 0, static_cast<std::size_t>(preedit.size())});
    } catch (...) {
        buffer_.Drop();
        if (replacing) {
            buffer_.RollBack();
            Relayout();
            MemoAccessible::TextChanged(*this, from, {},
                                        TextNear(SelectionEnd()).mid(from, SelectionEnd() - from));
        }
        throw;
    }
    TakeComposition(preedit, attributes);
}

void MemoBox::TakeComposition(const QString& preedit,
                              const QList<QInputMethodEvent::Attribute>& attributes) {
    preedit_ = preedit;
    preeditAttributes_ = attributes;
    preeditCursor_ = static_cast<int>(preedit.size());
    preeditCursorShown_ = true;
    for (const QInputMethodEvent::Attribute& a : attributes) {
        if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(preedit.size()));
            preeditCursorShown_ = a.length != 0;
        }
    }
}

void MemoBox::EndComposition() {
    if (!Composing()) {
        return;
    }
    // The lines go back to the text's own: wrapped anew near the caret, or where even that
    // finds no memory, left out of date from there to be wrapped while idle.
    const TTextChange change{buffer_.Caret(), static_cast<std::size_t>(preedit_.size()), 0};
    preedit_.clear();
    preeditAttributes_.clear();
    buffer_.Drop();
    try {
        RewrapAfterEdit(buffer_.View(), lines_, change);
    } catch (...) {
        LeaveOutOfDate(buffer_.View(), lines_, change.From, change.Removed, change.Inserted);
        wrapOn_.start(0, this);
    }
    topLine_ = std::clamp<qsizetype>(topLine_, 0, LastTopLine());
    update();
}

void MemoBox::CommitComposition() {
    if (Composing()) {
        // The input method sends what it composed as a commit, or drops it; either ends it.
        QGuiApplication::inputMethod()->commit();
        if (Composing()) {
            EndComposition();
            QGuiApplication::inputMethod()->reset();
        }
    }
}

void MemoBox::UpdateInputMethod(Qt::InputMethodQueries queries) const {
    if (hasFocus()) {
        QGuiApplication::inputMethod()->update(queries);
    }
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event) {
    // Positions the input method gives count from the start of the text it was shown.
    const qsizetype surroundingStart = SurroundingText().Start;
    if (!event->commitString().isEmpty() || event->replacementLength() != 0) {
        EndComposition();
        // The commit replaces a range around the caret, or the selection.
        qsizetype from = SelectionStart();
        qsizetype to = SelectionEnd();
        if (event->replacementLength() != 0 || event->replacementStart() != 0) {
            const qsizetype start = CaretPosition() + event->replacementStart();
            const TextSegments::TSegment replaced =
                WholeCharacters(start, start + event->replacementLength());
            from = replaced.Start;
            to = replaced.End;
        }
        // Each commit begins a step of its own, which typing after it continues.
        buffer_.EndRun();
        Replace(from, to, FromOutside(event->commitString()), TEditKind::Typing);
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection && event->preeditString().isEmpty()) {
            SetSelection(surroundingStart + a.start, surroundingStart + a.start + a.length);
        }
    }
    SetComposition(event->preeditString(), event->attributes());
    ScrollToCaret();
    UpdateInputMethod();
    update();
    event->accept();
}

TextSegments::TSegment MemoBox::SurroundingText() const {
    // The text around the caret, not a whole paragraph of megabytes, in whole characters.
    constexpr qsizetype kReach = 1000;
    const QStringView text = TextNear(CaretPosition());
    auto [start, end] = TextSegments::ParagraphAround(text, CaretPosition(), kReach);
    if (TextSegments::SplitsPair(text, start)) {
        ++start;
    }
    if (TextSegments::SplitsPair(text, end)) {
        --end;
    }
    return {start, end};
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QStringView text = TextNear(std::max(CaretPosition(), SelectionEnd()));
    const qsizetype caret = CaretPosition();
    const auto [start, end] = SurroundingText();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return static_cast<int>(caret - start);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(static_cast<qsizetype>(buffer_.Anchor()), start, end) -
                                start);
    case Qt::ImSurroundingText:
        return text.mid(start, end - start).toString();
    case Qt::ImTextBeforeCursor:
        return text.mid(start, caret - start).toString();
    case Qt::ImTextAfterCursor:
        return text.mid(caret, end - caret).toString();
    case Qt::ImCurrentSelection:
        return text.mid(SelectionStart(), SelectionEnd() - SelectionStart()).toString();
    case Qt::ImAbsolutePosition:
        return static_cast<int>(caret);
    default:
        return QFrame::inputMethodQuery(query);
    }
}
