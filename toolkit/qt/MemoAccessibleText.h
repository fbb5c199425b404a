#pragma once

// A MemoBox as assistive technology sees it: an editable, multi-line text with its caret and
// selection, read a piece at a time (a text of megabytes is never copied whole for a request
// that asks for less) and edited as the user edits it, so that each edit can be undone.

#include "MemoAccessibilityEvents.h"
#include "TextSegments.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <limits>

class MemoBox;

class MemoAccessibleText : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessibleText(MemoBox* box);
    // Makes Qt describe every MemoBox by a MemoAccessibleText; safe to call more than once, and
    // to be called before assistive technology first asks after a box.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // Offsets are UTF-16 positions in the box's text; rectangles and points are on the screen.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    using QAccessibleWidget::text;

private:
    using Segment = TextSegments::TSegment;

    MemoBox& Box() const;
    // Whether a paragraph of the text goes from right to left (TextSegments::RightToLeft).
    bool RightToLeft(Segment paragraph) const;
    // The segment of the boundary type that holds offset; a screen line for LineBoundary.
    Segment SegmentAt(qsizetype offset, QAccessible::TextBoundaryType boundaryType) const;
    Segment ScreenLineAt(qsizetype offset) const;
    // The text of segment, with its ends stored through the two pointers.
    QString Give(Segment segment, int* startOffset, int* endOffset) const;
    // The offset an assistive technology names: -1 for the end of the text.
    qsizetype Resolve(int offset) const;
};
