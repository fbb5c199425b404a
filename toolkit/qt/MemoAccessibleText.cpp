#include "MemoAccessibleText.h"

#include "../Application.h"
#include "../editor/TextRules.h"
#include "MemoBox.h"
#include "TextSegments.h"

#include <QFont>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A copy of part of the text, or nothing when there is no memory for it: a failure must not
// reach Qt's accessibility bridge, which cannot take one, and a screen reader asks for
// whatever it likes, the whole text of many megabytes too.
QString CopyOrNothing(const MemoBox& box, qsizetype from, qsizetype to) {
    try {
        return box.TextCopy(from, to);
    } catch (const std::exception&) {
        return {};
    }
}

using TextSegments::EndsParagraph;

// The attributes of text in font, in the form and order a standard box gives them: the font's
// family (its special characters escaped), size in points (-1 for a font sized in pixels),
// weight and style, an underline, a right-to-left paragraph's writing mode, and the baseline and
// alignment of plain text.
QString TextAttributes(const QFont& font, bool rightToLeft) {
    QString attributes;
    const QString family = font.families().value(0);
    if (!family.isEmpty()) {
        QString escaped;
        for (const QChar c : family) {
            if (QStringView(u"\\:,=;\"").contains(c)) {
                escaped += u'\\';
            }
            escaped += c;
        }
        attributes += QStringLiteral("font-family:\"%1\";").arg(escaped);
    }
    if (font.pointSize() != 0) {
        attributes += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    }
    attributes += font.weight() > QFont::Normal ? QStringLiteral("font-weight:bold;")
                                                : QStringLiteral("font-weight:normal;");
    switch (font.style()) {
    case QFont::StyleItalic:
        attributes += QStringLiteral("font-style:italic;");
        break;
    case QFont::StyleOblique:
        attributes += QStringLiteral("font-style:oblique;");
        break;
    case QFont::StyleNormal:
        attributes += QStringLiteral("font-style:normal;");
        break;
    }
    if (font.underline()) {
        attributes += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
    }
    if (rightToLeft) {
        attributes += QStringLiteral("writing-mode:rl;");
    }
    return attributes + QStringLiteral("text-position:baseline;text-align:left;");
}

} // namespace

namespace {

QAccessibleInterface* DescribeBox(const QString&, QObject* object) {
    auto* box = dynamic_cast<MemoBox*>(object);
    return box != nullptr ? new MemoAccessibleText(box) : nullptr;
}

} // namespace

void MemoAccessibleText::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(DescribeBox);
        return true;
    }();
    Q_UNUSED(installed);
}

MemoAccessibleText::MemoAccessibleText(MemoBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

MemoBox& MemoAccessibleText::Box() const {
    return *static_cast<MemoBox*>(widget());
}

void* MemoAccessibleText::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QAccessible::State MemoAccessibleText::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    state.focused = Box().hasFocus();
    return state;
}

// --- Caret and selection ------------------------------------------------------------------------

void MemoAccessibleText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const bool exists = selectionIndex == 0 && selectionCount() == 1;
    *startOffset = exists ? AccessibleOffset(Box().SelectionStart()) : 0;
    *endOffset = exists ? AccessibleOffset(Box().SelectionEnd()) : 0;
}

int MemoAccessibleText::selectionCount() const {
    return Box().SelectionStart() != Box().SelectionEnd() ? 1 : 0;
}

void MemoAccessibleText::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void MemoAccessibleText::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // The selection goes and the caret stays: one event, of the selection.
        Application->Guarded([&] { Box().Deselect(); });
    }
}

void MemoAccessibleText::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // Moves can run out of memory too (wrapping what comes into view): never into Qt.
        Application->Guarded([&] { Box().SetSelection(startOffset, endOffset); });
    }
}

int MemoAccessibleText::cursorPosition() const {
    return AccessibleOffset(Box().CaretPosition());
}

void MemoAccessibleText::setCursorPosition(int position) {
    const qsizetype at = Resolve(position);
    Application->Guarded([&] { Box().SetSelection(at, at); });
}

// --- Text ---------------------------------------------------------------------------------------

int MemoAccessibleText::characterCount() const {
    return AccessibleOffset(Box().TextSize());
}

qsizetype MemoAccessibleText::Resolve(int offset) const {
    const qsizetype size = Box().TextSize();
    return offset < 0 ? size : std::min<qsizetype>(offset, size);
}

QString MemoAccessibleText::text(int startOffset, int endOffset) const {
    const qsizetype start = Resolve(std::max(startOffset, 0));
    const qsizetype end = std::max(start, Resolve(endOffset));
    return CopyOrNothing(Box(), start, end);
}

QString MemoAccessibleText::Give(Segment segment, int* startOffset, int* endOffset) const {
    *startOffset = AccessibleOffset(segment.Start);
    *endOffset = AccessibleOffset(segment.End);
    return CopyOrNothing(Box(), segment.Start, segment.End);
}

MemoAccessibleText::Segment MemoAccessibleText::ScreenLineAt(qsizetype offset) const {
    return Box().ScreenLineAt(offset);
}

MemoAccessibleText::Segment
MemoAccessibleText::SegmentAt(qsizetype offset, QAccessible::TextBoundaryType boundaryType) const {
    // Characters, words and sentences by the text rules, read in the store itself.
    const auto rules = [&](TextRules::TSegmentKind kind) {
        const auto [start, end] = TextRules::SegmentAt(
            Box().View(), static_cast<std::size_t>(std::max<qsizetype>(0, offset)), kind);
        return Segment{static_cast<qsizetype>(start), static_cast<qsizetype>(end)};
    };
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return rules(TextRules::TSegmentKind::Grapheme);
    case QAccessible::WordBoundary:
        return rules(TextRules::TSegmentKind::Word);
    case QAccessible::SentenceBoundary:
        return rules(TextRules::TSegmentKind::Sentence);
    case QAccessible::ParagraphBoundary:
        return Box().Paragraph(offset);
    case QAccessible::LineBoundary:
        return ScreenLineAt(offset);
    case QAccessible::NoBoundary:
        break;
    }
    return {0, Box().TextSize()};
}

QString MemoAccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const qsizetype at = Resolve(offset);
    // Past the last character there is no character, but there are the last word and line.
    if (boundaryType == QAccessible::CharBoundary && at == Box().TextSize()) {
        return Give({at, at}, startOffset, endOffset);
    }
    return Give(SegmentAt(at, boundaryType), startOffset, endOffset);
}

QString MemoAccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const qsizetype at = Resolve(offset);
    const qsizetype start = at == Box().TextSize() && boundaryType == QAccessible::CharBoundary
                                ? at
                                : SegmentAt(at, boundaryType).Start;
    if (start == 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Give(SegmentAt(start - 1, boundaryType), startOffset, endOffset);
}

QString MemoAccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const qsizetype end = SegmentAt(Resolve(offset), boundaryType).End;
    if (end >= Box().TextSize() || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Give(SegmentAt(end, boundaryType), startOffset, endOffset);
}

QString MemoAccessibleText::attributes(int offset, int* startOffset, int* endOffset) const {
    const qsizetype size = Box().TextSize();
    // -2 names the caret, -1 the text's end; at the end the last character's run is meant.
    qsizetype at = offset == -2 ? Box().CaretPosition() : offset;
    if (at == -1 || at == size) {
        at = size - 1;
    }
    if (at < 0 || at > size) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // Plain text in the box's font: a run for each paragraph, and one for each line break
    // between them, as a standard box gives them.
    const TTextView text = Box().View();
    const Segment around = Box().Paragraph(at);
    Segment run{at, at + 1};
    Segment paragraph{around.Start, at};
    if (!EndsParagraph(text[static_cast<std::size_t>(at)])) {
        // Up to the line break after it, if one ends it.
        const bool broken = EndsParagraph(text[static_cast<std::size_t>(around.End - 1)]);
        run = paragraph = {around.Start, broken ? around.End - 1 : around.End};
    }
    *startOffset = AccessibleOffset(run.Start);
    *endOffset = AccessibleOffset(run.End);
    return TextAttributes(Box().font(), RightToLeft(paragraph));
}

bool MemoAccessibleText::RightToLeft(Segment paragraph) const {
    // The paragraph's first letter with a direction decides, read a piece at a time.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype from = paragraph.Start; from < paragraph.End;) {
        QString piece = Box().TextCopy(from, std::min(paragraph.End, from + kPiece));
        // A piece ends after a pair, not between its halves.
        if (piece.back().isHighSurrogate() && from + piece.size() < paragraph.End) {
            piece = Box().TextCopy(from, from + piece.size() + 1);
        }
        if (const std::optional<bool> rightToLeft = TextSegments::FirstDirection(piece)) {
            return *rightToLeft;
        }
        from += piece.size();
    }
    return false;
}

// --- Geometry -----------------------------------------------------------------------------------

QRect MemoAccessibleText::characterRect(int offset) const {
    const QRect box = Box().CharacterRect(Resolve(offset));
    return {Box().mapToGlobal(box.topLeft()), box.size()};
}

int MemoAccessibleText::offsetAtPoint(const QPoint& point) const {
    const QPoint inBox = Box().mapFromGlobal(point);
    if (!Box().rect().contains(inBox)) {
        return -1;
    }
    return AccessibleOffset(Box().PositionAt(inBox));
}

void MemoAccessibleText::scrollToSubstring(int startIndex, int endIndex) {
    const QRect area = Box().contentsRect();
    const QRect start = Box().CharacterRect(Resolve(startIndex));
    const QRect end = Box().CharacterRect(std::max(Resolve(startIndex), Resolve(endIndex)));
    const int lineHeight = std::max(1, start.height());
    // Lines on screen from the top of the view; the start wins when both do not fit.
    int lines = 0;
    if (end.bottom() > area.bottom()) {
        lines = (end.bottom() - area.bottom() + lineHeight - 1) / lineHeight;
    }
    if (start.top() - lines * lineHeight < area.top()) {
        lines = -((area.top() - start.top() + lineHeight - 1) / lineHeight);
    }
    Box().SetTopLine(Box().TopLine() + lines);
}

// --- Editing ------------------------------------------------------------------------------------

void MemoAccessibleText::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void MemoAccessibleText::insertText(int offset, const QString& text) {
    // At the text's end for -1, as everywhere; an insertion takes nothing out.
    const qsizetype at = Resolve(offset);
    Application->Guarded([&] { Box().ReplaceText(at, at, text); });
}

void MemoAccessibleText::replaceText(int startOffset, int endOffset, const QString& text) {
    const qsizetype from = Resolve(std::max(startOffset, 0));
    const qsizetype to = std::max(from, Resolve(endOffset));
    // The box takes the text as it takes a paste: its own line breaks, no lone surrogate.
    Application->Guarded([&] { Box().ReplaceText(from, to, text); });
}
