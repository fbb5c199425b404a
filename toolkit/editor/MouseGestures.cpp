#include "MouseGestures.h"

#include "KeyMap.h"
#include "Utf16.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Milliseconds before a drag just taken past the text's frame scrolls the first line.
constexpr int kAutoScrollStart = 100;

// Milliseconds before the next line while a drag is held distance pixels past the frame: the
// farther, the sooner, by the square of the distance, as a standard box scrolls (from 100 ms
// within 7 pixels of the frame down to 1 ms at 70 and beyond).
int AutoScrollInterval(int distance) {
    const int d = std::max(distance, 7);
    return std::max(4900 / (d * d), 1);
}

} // namespace

void TMouseGestures::Press(const TMouseEvent& press) {
    const int clicks = clicks_.Count(press, host_.Metrics());
    if (clicks == 2) {
        if (press.Button == TMouseButton::Left) {
            SelectWordAt(press.Point);
        }
        return;
    }
    if (host_.CompositionSize() > 0 && press.Button == TMouseButton::Left) {
        // A click on the composition itself is the input method's, and changes nothing here.
        if (OnComposition(press.Point)) {
            return;
        }
        // Elsewhere the input method is asked to commit first, as a standard box asks it: one
        // that does puts what it composed where it stands, and the click goes on as any other;
        // one that goes on composing has its composition follow the caret.
        if (host_.InputMethodGoesOnComposing()) {
            MoveComposition(press.Point);
            return;
        }
    }
    host_.EndComposition();
    dragPending_ = false;
    if (press.Button == TMouseButton::Left) {
        PressLeft(press.Point, press.Modifiers, clicks);
    } else if (press.Button == TMouseButton::Middle && host_.HasPrimarySelection()) {
        host_.MoveCaret(PositionAt(press.Point), false, false, true);
        host_.PastePrimarySelection();
    }
}

void TMouseGestures::PressLeft(TPoint point, unsigned modifiers, int clicks) {
    dragging_ = true;
    dragPoint_ = point;
    const TLineLayout::TPlace place = ClickedPlace(point);
    const TextRules::TSegment selection = editor_.Selection();
    const bool shift = (modifiers & kShift) != 0;
    if (clicks == 3) {
        dragUnit_ = TDragUnit::Paragraph;
        // The paragraph the caret is in, which a click elsewhere since the double-click has
        // moved.
        dragOrigin_ = ParagraphAt(editor_.Caret());
        host_.Select(dragOrigin_.Start, dragOrigin_.End, true);
        KeepUnitSelection();
    } else if (shift && ExtendsByUnits()) {
        // Shift+click after a double- or triple-click extends the selection by words or
        // paragraphs.
        SelectByDrag(point, true);
    } else if (!shift && selection.Start != selection.End && place.Position >= selection.Start &&
               place.Position <= selection.End) {
        // On the selection (its edges too): a drag of it, or a click once let go. A drag
        // leaves what a Shift+click extends by as it was, as in a standard box.
        dragging_ = false;
        dragPending_ = true;
        pressPoint_ = point;
    } else {
        dragUnit_ = TDragUnit::Character;
        host_.MoveCaret(place.Position, shift, place.AtLineEnd, true);
    }
}

void TMouseGestures::SelectWordAt(TPoint point) {
    host_.EndComposition();
    dragging_ = true;
    dragUnit_ = TDragUnit::Word;
    // Below the last line is the text's end, where no word is, and above the first its start,
    // as for a click.
    dragOrigin_ = WordAt(ClickedPlace(point).Position);
    // The view stays, as in a standard box: the press before showed the caret's line already,
    // and one shown in part stays so.
    host_.Select(dragOrigin_.Start, dragOrigin_.End, false);
    KeepUnitSelection();
    host_.PublishPrimarySelection();
}

void TMouseGestures::Move(const TMouseEvent& move) {
    const TMouseMetrics metrics = host_.Metrics();
    clicks_.Moved(move.Point, metrics);
    if (dragPending_ && move.LeftHeld) {
        if (ManhattanDistance(move.Point, pressPoint_) > metrics.DragDistance) {
            host_.DragSelection();
        }
        return;
    }
    if (!dragging_ || !move.LeftHeld) {
        return;
    }
    dragPoint_ = move.Point;
    // Outside the frame (the margins are inside) the box scrolls on while the mouse is held
    // there: past the top or bottom a line at a time, the sooner the farther; and once let go,
    // as far as shows the caret, as in a standard box.
    const bool outside = !host_.Frame().Contains(dragPoint_);
    if (outside && !autoScrolling_) {
        autoScrolling_ = true;
        host_.StartAutoScrollTimer(kAutoScrollStart);
    } else if (!outside) {
        StopAutoScroll();
    }
    // Only the drag's scrolling past an edge moves the view, not the caret it moves.
    SelectByDrag(dragPoint_, false);
}

void TMouseGestures::Release(const TMouseEvent& release) {
    if (release.Button != TMouseButton::Left) {
        return;
    }
    if (dragPending_) {
        // Let go without a drag: a click on the selection, which puts the caret there.
        dragPending_ = false;
        dragUnit_ = TDragUnit::Character;
        const TLineLayout::TPlace place = ClickedPlace(release.Point);
        host_.MoveCaret(place.Position, false, place.AtLineEnd, true);
        return;
    }
    dragging_ = false;
    if (autoScrolling_) {
        StopAutoScroll();
        editor_.ScrollToCaret();
    }
    host_.PublishPrimarySelection();
}

void TMouseGestures::AutoScrollTick() {
    const TPixelRect frame = host_.Frame();
    // How far past the frame the drag is held, up or down and left or right; a line at a time,
    // sooner the farther.
    const int down =
        std::max(dragPoint_.Y - frame.Top, frame.Bottom - dragPoint_.Y) - frame.Height();
    const int across =
        std::max(dragPoint_.X - frame.Left, frame.Right - dragPoint_.X) - frame.Width();
    host_.StartAutoScrollTimer(AutoScrollInterval(std::max(down, across)));
    if (down > 0) {
        const std::size_t top = layout_.ViewTop();
        editor_.ScrollTopTo(dragPoint_.Y < frame.CenterY() ? (top > 0 ? top - 1 : 0) : top + 1);
    }
    SelectByDrag(dragPoint_, false);
}

void TMouseGestures::StopAutoScroll() {
    if (autoScrolling_) {
        autoScrolling_ = false;
        host_.StopAutoScrollTimer();
    }
}

TextRules::TSegment TMouseGestures::CaretAndAnchor() const {
    const std::size_t caret = editor_.Caret();
    const TextRules::TSegment selection = editor_.Selection();
    return {caret == selection.Start ? selection.End : selection.Start, caret};
}

void TMouseGestures::KeepUnitSelection() {
    unitSelection_ = CaretAndAnchor();
}

bool TMouseGestures::ExtendsByUnits() const {
    const TextRules::TSegment selection = editor_.Selection();
    return dragUnit_ != TDragUnit::Character && selection.Start != selection.End &&
           unitSelection_ == CaretAndAnchor();
}

void TMouseGestures::SelectByDrag(TPoint point, bool viewFollows) {
    if (dragUnit_ != TDragUnit::Character) {
        SelectByUnits(point, viewFollows);
        KeepUnitSelection();
        return;
    }
    // Above the first line is the text's start, as for a click.
    if (AboveTheText(point)) {
        host_.MoveCaret(0, true, false, viewFollows);
        return;
    }
    const TLineLayout::TPlace place = ShownPlaceAt(point);
    host_.MoveCaret(place.Position, true, place.AtLineEnd, viewFollows);
}

void TMouseGestures::SelectByUnits(TPoint point, bool viewFollows) {
    if (dragUnit_ == TDragUnit::Word) {
        // Below the last line is the text's end, and above the first its start, as for a click.
        SelectByWords(point,
                      host_.BelowTheText(point) ? editor_.View().size()
                      : AboveTheText(point)     ? 0
                                                : PositionAt(point),
                      viewFollows);
        return;
    }
    const std::size_t position = PositionAt(point);
    // The paragraph first clicked stays selected, the drag grows it by whole paragraphs. The
    // start of the next line, where the selection ends, is still within it, as in a standard box.
    if (position >= dragOrigin_.Start && position <= dragOrigin_.End) {
        host_.Select(dragOrigin_.Start, dragOrigin_.End, viewFollows);
        return;
    }
    const TextRules::TSegment unit = ParagraphAt(position);
    if (unit.Start < dragOrigin_.Start) {
        host_.Select(dragOrigin_.End, unit.Start, viewFollows);
    } else {
        host_.Select(dragOrigin_.Start, std::max(unit.End, dragOrigin_.End), viewFollows);
    }
}

void TMouseGestures::SelectByWords(TPoint point, std::size_t position, bool viewFollows) {
    // Within the word first clicked, that word.
    if (position >= dragOrigin_.Start && position <= dragOrigin_.End) {
        host_.Select(dragOrigin_.Start, dragOrigin_.End, viewFollows);
        return;
    }
    // Elsewhere the selection, still holding that word, reaches the nearer edge of the word
    // under the pointer; where no word is under it (over spaces, on an empty line) or the pointer
    // is at a paragraph's very start, from where no word starts before it, the selection stays as
    // it is, as in a standard box.
    const TextRules::TSegment word = WordAt(position);
    if (word.Start == word.End || StartsParagraph(position)) {
        return;
    }
    const std::size_t anchor = position < dragOrigin_.Start ? dragOrigin_.End : dragOrigin_.Start;
    if (host_.CompositionSize() > 0) {
        host_.Select(anchor, anchor == dragOrigin_.End ? word.Start : word.End, viewFollows);
        return;
    }
    const std::size_t line = layout_.ScreenLineOf(word.Start);
    if (layout_.ScreenLineOf(word.End) != line) {
        return;
    }
    const int x = point.X - host_.TextArea().Left;
    const int startX = static_cast<int>(layout_.XOnLine(line, word.Start));
    const int endX = static_cast<int>(layout_.XOnLine(line, word.End));
    if (x < std::min(startX, endX) || x > std::max(startX, endX)) {
        return;
    }
    host_.Select(anchor, std::abs(x - startX) < std::abs(endX - x) ? word.Start : word.End,
                 viewFollows);
}

bool TMouseGestures::OnComposition(TPoint point) const {
    const std::size_t shown = ShownPlaceAt(point).Position;
    return !host_.BelowTheText(point) && shown >= editor_.Caret() &&
           shown <= editor_.Caret() + host_.CompositionSize();
}

void TMouseGestures::MoveComposition(TPoint point) {
    const std::size_t position =
        host_.BelowTheText(point) ? editor_.View().size() : PositionAt(point);
    if (position == editor_.Caret()) {
        return;
    }
    // The input method goes on composing: what it composes moves along with the caret, as in a
    // standard box, and its commit lands there.
    host_.MoveCaret(position, false, false, true);
}

bool TMouseGestures::AboveTheText(TPoint point) const {
    return layout_.ViewTop() == 0 && point.Y < host_.TextArea().Top;
}

TLineLayout::TPlace TMouseGestures::ShownPlaceAt(TPoint point) const {
    return layout_.PlaceAtX(host_.LineAtY(point.Y), point.X - host_.TextArea().Left);
}

TLineLayout::TPlace TMouseGestures::ClickedPlace(TPoint point) const {
    if (host_.BelowTheText(point)) {
        return {editor_.View().size(), false};
    }
    if (AboveTheText(point)) {
        return {0, false};
    }
    return ShownPlaceAt(point);
}

std::size_t TMouseGestures::PositionAt(TPoint point) const {
    return editor_.TextPositionOf(ShownPlaceAt(point).Position);
}

TextRules::TSegment TMouseGestures::WordAt(std::size_t position) const {
    return TextRules::WordAt(editor_.View(), std::min(position, editor_.View().size()));
}

TextRules::TSegment TMouseGestures::ParagraphAt(std::size_t position) const {
    const TTextView text = editor_.View();
    const TextRules::TSegment paragraph =
        TextRules::ParagraphAt(text, std::min(position, text.size()));
    return {paragraph.Start, paragraph.End < text.size() ? paragraph.End + 1 : paragraph.End};
}

bool TMouseGestures::StartsParagraph(std::size_t position) const {
    const TTextView text = editor_.View();
    return position == 0 || (position <= text.size() && EndsParagraph(text[position - 1]));
}
