// The box and an input method: what it composes, held in the text store and shown at the caret
// until it commits, and what the box tells it of the text around the caret.

#include "MemoComposition.h"

#include "MemoAccessibilityEvents.h"
#include "MemoEditor.h"
#include "MemoLines.h"
#include "MemoText.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>
#include <algorithm>

using namespace MemoText;

namespace {

// The part of [start, start + length) within a line of lineLength units, as a format range.
QTextLayout::FormatRange Clipped(qsizetype start, qsizetype length, qsizetype lineLength,
                                 const QTextCharFormat& format) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, lineLength);
    const qsizetype to = std::clamp<qsizetype>(start + length, from, lineLength);
    return {static_cast<int>(from), static_cast<int>(to - from), format};
}

} // namespace

MemoComposition::MemoComposition(QWidget& box, TEditBuffer& buffer, MemoLines& lines,
                                 MemoEditor& editor)
    : box_(box), buffer_(buffer), lines_(lines), editor_(editor) {}

qsizetype MemoComposition::ShownCaret() const {
    return editor_.CaretPosition() + (Composing() ? preeditCursor_ : 0);
}

qsizetype MemoComposition::ShownPosition(qsizetype position) const {
    return Composing() && position >= editor_.CaretPosition() ? position + preedit_.size()
                                                              : position;
}

qsizetype MemoComposition::TextOffset(qsizetype shown) const {
    if (!Composing() || shown <= editor_.CaretPosition()) {
        return shown;
    }
    return std::max(editor_.CaretPosition(), shown - preedit_.size());
}

qsizetype MemoComposition::TextPosition(qsizetype shown) const {
    if (!Composing() || shown <= editor_.CaretPosition()) {
        return shown;
    }
    // Within the composition is at the caret; after it, the text's own position, at the start
    // of the text's grapheme (a composition before a run of flags pairs them anew as shown).
    return editor_.CaretStop(TextOffset(shown));
}

QList<QTextLayout::FormatRange> MemoComposition::FormatsOn(qsizetype start,
                                                           qsizetype length) const {
    QList<QTextLayout::FormatRange> formats;
    const qsizetype composition = editor_.CaretPosition() - start;
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    formats.append(Clipped(composition, preedit_.size(), length, underlined));
    for (const QInputMethodEvent::Attribute& a : preeditAttributes_) {
        if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
            formats.append(Clipped(composition + a.start, a.length, length, format));
        }
    }
    return formats;
}

void MemoComposition::Set(const QString& preedit,
                          const QList<QInputMethodEvent::Attribute>& attributes) {
    if (preedit.isEmpty()) {
        End();
        return;
    }
    const std::size_t caret = buffer_.Caret();
    if (Composing()) {
        // In place: a failure shows what was composed before, as it was.
        const TTextChange change{caret, static_cast<std::size_t>(preedit_.size()),
                                 static_cast<std::size_t>(preedit.size())};
        std::u16string before = buffer_.Hold(caret, std::u16string(View(preedit)));
        try {
            lines_.RewrapAfterEdit(lines_.ShownView(), change);
        } catch (...) {
            buffer_.Hold(caret, std::move(before));
            throw;
        }
        Take(preedit, attributes);
        return;
    }
    // The lines around the caret are wrapped first, once for the text's own lines; then the
    // composition is held in the text store and its lines wrapped in.
    lines_.WrapAround(editor_.CaretPosition(), lines_.VisibleLines(), lines_.VisibleLines());
    // Composing replaces the selection, as typing does; a composition that cannot start leaves
    // it as it was, as a failed edit does.
    const bool replacing = buffer_.HasSelection();
    const qsizetype from = editor_.SelectionStart();
    editor_.DeleteSelectionOr(0, 0, TEditKind::Other);
    try {
        buffer_.Hold(buffer_.Caret(), std::u16string(View(preedit)));
        lines_.RewrapAfterEdit(buffer_.HeldView(),
                               {buffer_.Caret(), 0, static_cast<std::size_t>(preedit.size())});
    } catch (...) {
        buffer_.Drop();
        if (replacing) {
            buffer_.RollBack();
            lines_.Relayout();
            if (QAccessible::isActive()) {
                const qsizetype inserted = editor_.SelectionEnd() - from;
                MemoAccessibilityEvents::TextChanged(
                    box_, from, 0, {},
                    editor_.TextCopy(from, from + MemoAccessibilityEvents::EventTextSize(inserted)),
                    inserted);
            }
        }
        throw;
    }
    Take(preedit, attributes);
}

void MemoComposition::Take(const QString& preedit,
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

void MemoComposition::End() {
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
        lines_.RewrapAfterEdit(buffer_.View(), change);
    } catch (...) {
        lines_.LeaveOutOfDate(buffer_.View(), change);
    }
    lines_.ClampTopLine();
    box_.update();
}

void MemoComposition::Commit() {
    if (Composing()) {
        // The input method sends what it composed as a commit, or drops it; either ends it.
        QGuiApplication::inputMethod()->commit();
        if (Composing()) {
            End();
            QGuiApplication::inputMethod()->reset();
        }
    }
}

void MemoComposition::UpdateInputMethod(Qt::InputMethodQueries queries) const {
    if (box_.hasFocus()) {
        QGuiApplication::inputMethod()->update(queries);
    }
}

void MemoComposition::Receive(QInputMethodEvent& event) {
    // Up and Down aim anew from wherever the caret is after what the input method does, as
    // after an edit, however little it does.
    editor_.KeepGoalX(-1);
    // Positions the input method gives count from the start of the text it was shown.
    const qsizetype surroundingStart = SurroundingText().Start;
    if (!event.commitString().isEmpty() || event.replacementLength() != 0) {
        End();
        // The commit replaces a range around the caret, or the selection.
        qsizetype from = editor_.SelectionStart();
        qsizetype to = editor_.SelectionEnd();
        if (event.replacementLength() != 0 || event.replacementStart() != 0) {
            const qsizetype start = editor_.CaretPosition() + event.replacementStart();
            const TextSegments::TSegment replaced =
                editor_.WholeCharacters(start, start + event.replacementLength());
            from = replaced.Start;
            to = replaced.End;
        }
        // Each commit begins a step of its own, which typing after it continues.
        buffer_.EndRun();
        editor_.Replace(from, to, FromOutside(event.commitString()), TEditKind::Typing);
    }
    for (const QInputMethodEvent::Attribute& a : event.attributes()) {
        if (a.type == QInputMethodEvent::Selection && event.preeditString().isEmpty()) {
            editor_.SetSelection(surroundingStart + a.start, surroundingStart + a.start + a.length);
        }
    }
    Set(event.preeditString(), event.attributes());
    editor_.ScrollToCaret();
    UpdateInputMethod();
    box_.update();
    event.accept();
}

TextSegments::TSegment MemoComposition::SurroundingText() const {
    return SurroundingText(editor_.TextNear(editor_.CaretPosition()));
}

TextSegments::TSegment MemoComposition::SurroundingText(const MemoNearText& near) const {
    // The text around the caret, not a whole paragraph of megabytes, in whole characters.
    constexpr qsizetype kReach = 1000;
    const QStringView text = near.Text();
    auto [start, end] =
        TextSegments::ParagraphAround(text, near.In(editor_.CaretPosition()), kReach);
    if (TextSegments::SplitsPair(text, start)) {
        ++start;
    }
    if (TextSegments::SplitsPair(text, end)) {
        --end;
    }
    return {near.Out(start), near.Out(end)};
}

std::optional<QVariant> MemoComposition::Answer(Qt::InputMethodQuery query) const {
    const qsizetype caret = editor_.CaretPosition();
    const MemoNearText near = editor_.TextNear(caret);
    const auto [start, end] = SurroundingText(near);
    // The units [from, to) of the text, from the window where it holds them.
    const auto text = [&](qsizetype from, qsizetype to) {
        return near.Holds(from, to) ? near.Text().mid(from - near.Start(), to - from).toString()
                                    : editor_.TextCopy(from, to);
    };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return editor_.CaretRect();
    case Qt::ImFont:
        return box_.font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return static_cast<int>(caret - start);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(static_cast<qsizetype>(buffer_.Anchor()), start, end) -
                                start);
    case Qt::ImSurroundingText:
        return text(start, end);
    case Qt::ImTextBeforeCursor:
        return text(start, caret);
    case Qt::ImTextAfterCursor:
        return text(caret, end);
    case Qt::ImCurrentSelection:
        return text(editor_.SelectionStart(), editor_.SelectionEnd());
    case Qt::ImAbsolutePosition:
        return static_cast<int>(caret);
    default:
        return std::nullopt;
    }
}
