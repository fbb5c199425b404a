#pragma once

// The rules of the mouse in an edit box, free of any toolkit: a click puts the caret, a double-
// click selects a word and a triple-click a paragraph (the clicks counted from the presses
// themselves), Shift+click extends the selection (by words or paragraphs while it is still the
// one a double- or triple-click made), a drag selects (by words or paragraphs after a double-
// or triple-click) and past the frame scrolls on, sooner the farther; a press on the selection
// drags it once the pointer moves far enough; the middle button pastes the primary selection;
// a click while an input method composes is its, or moves the composition along.

#include "ClickCounter.h"
#include "EditingHost.h"
#include "LineLayout.h"
#include "MouseEvent.h"
#include "MouseHost.h"
#include "TextRules.h"

#include <cstddef>

class TMouseGestures {
public:
    // The mouse over editor's text, which layout shows, in host.
    TMouseGestures(TEditingHost& editor, TLineLayout& layout, TMouseHost& host)
        : editor_(editor), layout_(layout), host_(host) {}

    // A button pressed, the pointer moved, a button let go: every press, also one the platform
    // counts as a double-click's second, comes as a press.
    void Press(const TMouseEvent& press);
    void Move(const TMouseEvent& move);
    void Release(const TMouseEvent& release);
    // The auto-scroll timer's tick, while a drag is held past the frame.
    void AutoScrollTick();
    // Forgets the words or paragraphs a double- or triple-click selected: a text set anew has
    // none of them.
    void ForgetUnits() { dragUnit_ = TDragUnit::Character; }

private:
    // What a drag of the mouse extends the selection by: characters, words or paragraphs.
    enum class TDragUnit { Character, Word, Paragraph };

    // The second press of a double-click, which selects the word at point.
    void SelectWordAt(TPoint point);
    // The press of the left button that is not a double-click's second, clicks the count of it.
    void PressLeft(TPoint point, unsigned modifiers, int clicks);
    // A drag or Shift+click to point, by the drag's unit.
    void SelectByDrag(TPoint point, bool viewFollows);
    void SelectByUnits(TPoint point, bool viewFollows);
    // A drag or Shift+click by words after a double-click, to point at position.
    void SelectByWords(TPoint point, std::size_t position, bool viewFollows);
    // Notes the selection the mouse made by words or paragraphs, and whether it is still the
    // selection: a Shift+click extends by them only while it is.
    void KeepUnitSelection();
    bool ExtendsByUnits() const;
    // Whether a click at point while composing lands on the composition; and a click off it,
    // which moves the caret there, the composition with it.
    bool OnComposition(TPoint point) const;
    void MoveComposition(TPoint point);
    void StopAutoScroll();

    // The place shown nearest to point; where a click there puts the caret (below the last line
    // the text's end, above the first its start); and the text's position nearest to point.
    TLineLayout::TPlace ShownPlaceAt(TPoint point) const;
    TLineLayout::TPlace ClickedPlace(TPoint point) const;
    std::size_t PositionAt(TPoint point) const;
    bool AboveTheText(TPoint point) const;
    // The caret and anchor, the word a double-click at position selects, and the paragraph a
    // triple-click does, with its line break.
    TextRules::TSegment CaretAndAnchor() const;
    TextRules::TSegment WordAt(std::size_t position) const;
    TextRules::TSegment ParagraphAt(std::size_t position) const;
    bool StartsParagraph(std::size_t position) const;

    TEditingHost& editor_;
    TLineLayout& layout_;
    TMouseHost& host_;
    TClickCounter clicks_;
    // What a drag extends by, from which word or paragraph, and where it is now.
    TDragUnit dragUnit_ = TDragUnit::Character;
    TextRules::TSegment dragOrigin_;
    TextRules::TSegment unitSelection_; // its anchor and caret, as the mouse left them
    TPoint dragPoint_;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    // A press on the selection starts a drag of it once the mouse moves far enough, or puts the
    // caret where it is let go.
    bool dragPending_ = false;
    TPoint pressPoint_;
};
