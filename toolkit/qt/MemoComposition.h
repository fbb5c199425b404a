#pragma once

// The box and an input method: what it composes, held in the text store and shown inside the
// text at the caret until it commits; where positions of the text are in the text shown with it;
// and what the box tells the input method of the text around the caret.

#include "../editor/EditBuffer.h"
#include "MemoNearText.h"
#include "TextSegments.h"

#include <QInputMethodEvent>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QVariant>
#include <optional>

class QWidget;
class MemoEditor;
class MemoLines;

class MemoComposition {
public:
    // Composes in buffer's text as box shows it: its lines are wrapped anew for what is composed,
    // and a commit goes into the text through editor.
    MemoComposition(QWidget& box, TEditBuffer& buffer, MemoLines& lines, MemoEditor& editor);

    // Whether an input method is composing, its composition shown at the caret; how long the
    // composition is; and whether the input method shows its cursor in it.
    bool Composing() const { return !preedit_.isEmpty(); }
    qsizetype Size() const { return preedit_.size(); }
    bool CursorShown() const { return preeditCursorShown_; }
    // What is composed, and the input method's formats and cursor for it.
    const QString& Preedit() const { return preedit_; }
    const QList<QInputMethodEvent::Attribute>& Attributes() const { return preeditAttributes_; }

    // The caret in the text shown: while composing, at the input method's cursor.
    qsizetype ShownCaret() const;
    // Where a position of the text is in the text shown: the text after the caret shows after
    // the composition.
    qsizetype ShownPosition(qsizetype position) const;
    // The text's position for a position in what is shown: within a composition, the caret;
    // TextPosition puts one after it at the start of the text's grapheme there.
    qsizetype TextOffset(qsizetype shown) const;
    qsizetype TextPosition(qsizetype shown) const;
    // The formats of the composition on length units of the text shown from start: the input
    // method's, and an underline for the rest of what it composes.
    QList<QTextLayout::FormatRange> FormatsOn(qsizetype start, qsizetype length) const;

    // Shows preedit as what is composed, with the input method's formats and cursor; nothing
    // composed ends the composition.
    void Set(const QString& preedit, const QList<QInputMethodEvent::Attribute>& attributes);
    // The composition ends, and the lines go back to the text's own.
    void End();
    // The input method commits what it composes, or drops it; either ends the composition.
    void Commit();

    // What an input method sends and asks: a commit, a composition, a selection; and the answer
    // to query, or nothing for the widget's own.
    void Receive(QInputMethodEvent& event);
    std::optional<QVariant> Answer(Qt::InputMethodQuery query) const;
    // Tells the input method that queries have other answers now, while the box has the focus.
    void UpdateInputMethod(Qt::InputMethodQueries queries = Qt::ImQueryAll) const;

private:
    // Takes preedit as what is composed, with the input method's formats and cursor.
    void Take(const QString& preedit, const QList<QInputMethodEvent::Attribute>& attributes);
    // The text around the caret that the input method is shown, found in near when given.
    TextSegments::TSegment SurroundingText() const;
    TextSegments::TSegment SurroundingText(const MemoNearText& near) const;

    QWidget& box_;
    TEditBuffer& buffer_;
    MemoLines& lines_;
    MemoEditor& editor_;
    QString preedit_;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;
};
