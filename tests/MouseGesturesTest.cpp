// The editing core's mouse rules, without Qt and without a display: presses, moves and releases
// played on a fake editor whose lines a fixed-width layout stands in for, in a fake front whose
// text area starts 2 pixels inside its frame.

#include "editor/MouseGestures.h"

#include "FakeEditingHost.h"
#include "editor/ClickCounter.h"
#include "editor/KeyMap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Used on all four sides: text starts at x 2 and y 2, so every conversion between pixels and rows
// here takes it off or adds it first.
constexpr int kMargin = 2;
// The milliseconds within which a second press counts with the first, the pixels it may lie away,
// and the pixels at which a drag starts. The cases below sit right on these limits, so changing a
// number means redoing them.
constexpr TMouseMetrics kMetrics{400, 5, 10};

// The front as the mouse rules see it: a text area of a number of columns and of the rows the
// layout shows, a composition of a size, and the calls asked of it written down.
class TFakeMouseHost : public TMouseHost {
public:
    // Keeps a reference to the editor, which must outlive this host, and turns the columns into
    // pixels once.
    TFakeMouseHost(TFakeHost& editor, int columns)
        : editor_(editor), width_(columns * static_cast<int>(kColumn)) {}

    // Calls in the order they came, compared whole by the tests. Selections, the end of a
    // composition and the publishing of the primary selection leave no entry; the first two are
    // seen in the editor and in Composition.
    std::vector<std::string> Log;
    // The composition's length in units, 0 when there is none. Tests set it directly; its
    // characters are never in the fake editor's text.
    std::size_t Composition = 0;
    // The answer the pretended input method gives when asked to commit: true keeps composing,
    // false commits.
    bool GoesOnComposing = false;

    TMouseMetrics Metrics() const override { return kMetrics; }
    // Right and Bottom are the last pixels inside, hence the - 1: rows of a total height h cover y
    // from 2 to h + 1.
    TPixelRect TextArea() const override {
        // Taken from the layout at each call, so the height follows the number of lines it shows.
        const int height = static_cast<int>(editor_.Layout().LinesInView()) * kRow;
        return {kMargin, kMargin, kMargin + width_ - 1, kMargin + height - 1};
    }
    // The margin lies outside the text area on each side, so the frame starts at 0 and its Bottom
    // too is a pixel still inside it.
    TPixelRect Frame() const override {
        const TPixelRect area = TextArea();
        return {0, 0, area.Right + kMargin, area.Bottom + kMargin};
    }
    // Gives a line for any y: a point above or below the text gets its first or last line, so
    // callers need no range check.
    std::size_t LineAtY(int y) const override {
        const int below = y - kMargin;
        // Division rounds towards zero, which would put the pixels just above the text into row 0.
        // The second branch rounds down instead: -1 gives 0 / kRow - 1 = -1, and so does -kRow,
        // while -kRow - 1 gives -2.
        const int row = below >= 0 ? below / kRow : (below + 1) / kRow - 1;
        // Signed, because a row above the view can take the sum below 0, which an unsigned type
        // would turn into a huge line number.
        const int line = static_cast<int>(editor_.Layout().ViewTop()) + row;
        // The clamp needs this to be 0 or more, so the layout must have at least one line.
        const int last = static_cast<int>(editor_.Layout().ScreenLineCount()) - 1;
        return static_cast<std::size_t>(std::clamp(line, 0, last));
    }
    // Compares with the first pixel under the last line, counted from the view's top. Lines
    // scrolled out below the view count too, so under a longer text a point just past the frame is
    // not below the text.
    bool BelowTheText(TPoint point) const override {
        const TFixedWidthLayout& layout = editor_.Layout();
        return point.Y >=
               kMargin + static_cast<int>(layout.ScreenLineCount() - layout.ViewTop()) * kRow;
    }
    std::size_t CompositionSize() const override { return Composition; }
    // Being asked is written down whatever the answer. A method that commits leaves the
    // composition at 0, but the committed text is not put into the editor, so the expected carets
    // need not allow for it.
    bool InputMethodGoesOnComposing() override {
        Log.emplace_back("asked to commit");
        Composition = GoesOnComposing ? Composition : 0;
        // False also when there was no composition to go on with.
        return Composition > 0;
    }
    void EndComposition() override { Composition = 0; }
    // The view moves only when asked to, which lets a test tell a selection that scrolls from one
    // that does not.
    void Select(std::size_t anchor, std::size_t caret, bool viewFollows) override {
        editor_.Select(anchor, caret);
        if (viewFollows) {
            editor_.ScrollToCaret();
        }
    }
    // Extending keeps the anchor where it is; otherwise the anchor joins the caret and nothing
    // stays selected. The unnamed flag has no effect in this fake.
    void MoveCaret(std::size_t position, bool extend, bool, bool viewFollows) override {
        Select(extend ? editor_.Anchor() : position, position, viewFollows);
    }
    // There is always something to paste, so a middle click gets as far as asking for it.
    bool HasPrimarySelection() const override { return true; }
    // Notes the caret at the moment of the call, which shows whether it was moved to the click
    // before the paste. The text stays as it is.
    void PastePrimarySelection() override {
        Log.push_back("paste primary at " + std::to_string(editor_.Caret()));
    }
    void PublishPrimarySelection() override {}
    // Only noted: the text and the selection stay, which is why the drag case still expects 4 and
    // 7 afterwards.
    void DragSelection() override { Log.emplace_back("drag"); }
    // No clock runs behind it. Tests call AutoScrollTick themselves and read the interval asked
    // for from the log.
    void StartAutoScrollTimer(int milliseconds) override {
        Log.push_back("timer " + std::to_string(milliseconds));
    }
    void StopAutoScrollTimer() override { Log.emplace_back("timer stopped"); }

private:
    TFakeHost& editor_;
    int width_;
};

// A point on the left of the unit at column of the line row of the view, nearer its start.
TPoint At(int column, int row) {
    // Two pixels into the column and five into the row, so At(0, 0) is {4, 7}. The row counts from
    // the view's top, not the text's. Being off the exact edge also decides ties: see the word
    // edges below.
    return {kMargin + column * static_cast<int>(kColumn) + 2, kMargin + row * kRow + 5};
}

// A step of the mouse: a press (of the left button unless said), a move with the left button
// held, or a release, at a point, milliseconds after the one before.
struct TGesture {
    // A plain enum inside the struct, so the kinds are written TGesture::Press and do not clash
    // with the functions named Press, Move and Release.
    enum TKind { Press, Move, Release } Kind;
    TPoint Point;
    // Far beyond the double-click time of 400, so a press is a new single click unless a case
    // gives a shorter time.
    int After = 1000;
    unsigned Modifiers = 0;
    TMouseButton Button = TMouseButton::Left;
};

// The button keeps its default, the left one; the middle click in the table fills the struct
// itself for that reason.
TGesture Press(TPoint p, int after = 1000, unsigned modifiers = 0) {
    return {TGesture::Press, p, after, modifiers};
}
// One millisecond on: moves and releases hardly advance the clock, so the time between two clicks
// is in effect the one given to the second press.
TGesture Move(TPoint p) {
    return {TGesture::Move, p, 1};
}
TGesture Release(TPoint p) {
    return {TGesture::Release, p, 1};
}

// The text and the mouse rules over it, played on.
class TMouseBench {
public:
    // The rules hold references to the editor, its layout and the host, so the members must be
    // built in this order. That is the order they are declared in, not the one written here.
    TMouseBench(std::u16string text, int columns = 20, std::size_t linesInView = 3)
        : editor_(std::move(text), static_cast<std::size_t>(columns), linesInView),
          host_(editor_, columns), gestures_(editor_, editor_.Layout(), host_) {}

    TFakeHost& Editor() { return editor_; }
    TFakeMouseHost& Host() { return host_; }
    TMouseGestures& Gestures() { return gestures_; }

    // Can be called several times for one gesture: the clock and the rules' state go on from the
    // call before, so a button pressed in one call is still held in the next.
    void Play(const std::vector<TGesture>& gestures) {
        for (const TGesture& g : gestures) {
            time_ += g.After;
            // A move has no button of its own and carries a true flag for the left one being held;
            // presses and releases name their button and carry false.
            const TMouseEvent event{g.Kind == TGesture::Move ? TMouseButton::None : g.Button,
                                    g.Kind == TGesture::Move, time_, g.Point, g.Modifiers};
            switch (g.Kind) {
            case TGesture::Press:
                gestures_.Press(event);
                break;
            case TGesture::Move:
                gestures_.Move(event);
                break;
            case TGesture::Release:
                gestures_.Release(event);
                break;
            }
        }
    }

private:
    // Must stay above the host and the rules, which refer to it; being declared first, it is also
    // destroyed last.
    TFakeHost editor_;
    TFakeMouseHost host_;
    TMouseGestures gestures_;
    // Only ever grows, by each step's After; a new bench starts again at 0.
    std::int64_t time_ = 0;
};

TEST(ClickCounter, CountsClicksFromThePressesTimesAndPoints) {
    struct TPress {
        int After;
        TPoint Point;
        TMouseButton Button;
    };
    struct TCase {
        const char* Name;
        std::vector<TPress> Presses;
        // One number for each press, in order: what that press counts as, 1, 2 or 3.
        std::vector<int> Counts;
        // A negative X stands for no move, so cases without one can leave the field out.
        TPoint MovedTo{-1, -1}; // where the pointer goes after the first press, if anywhere
    };
    const auto L = TMouseButton::Left;
    // Two presses pair up if they are at most 5 pixels apart on each axis: {10, 10} after {5, 5}
    // still does, 6 across does not. The third is measured by the sum of both axes, which must
    // stay under 10: {55, 54} from {50, 50} is 9 and counts 3. In the same case the last press is
    // 10 away, so it starts over at 1. For the time, 300 is soon enough and 400 already too late.
    const TCase cases[] = {
        {"within the time and near: a double- and a triple-click",
         {{0, {50, 50}, L}, {300, {50, 50}, L}, {300, {50, 50}, L}},
         {1, 2, 3}},
        {"too late for a double-click", {{0, {50, 50}, L}, {400, {50, 50}, L}}, {1, 1}},
        {"too far across for one", {{0, {50, 50}, L}, {10, {56, 50}, L}}, {1, 1}},
        {"another button", {{0, {50, 50}, L}, {10, {50, 50}, TMouseButton::Middle}}, {1, 1}},
        {"a triple-click as far as a drag starts: 9 pixels, not 10; a fourth near the third is a "
         "double-click",
         {{0, {50, 50}, L},
          {10, {50, 50}, L},
          {10, {55, 54}, L},
          {10, {50, 50}, L},
          {10, {55, 55}, L}},
         {1, 2, 3, 2, 1}},
        {"after a triple-click a double-click again, then a triple",
         {{0, {5, 5}, L}, {10, {5, 5}, L}, {10, {5, 5}, L}, {10, {5, 5}, L}, {10, {5, 5}, L}},
         {1, 2, 3, 2, 3}},
        {"the third too late", {{0, {5, 5}, L}, {10, {5, 5}, L}, {400, {5, 5}, L}}, {1, 2, 1}},
        {"a move away between", {{0, {5, 5}, L}, {10, {5, 5}, L}}, {1, 1}, {20, 5}},
        {"a move within the distance", {{0, {5, 5}, L}, {10, {5, 5}, L}}, {1, 2}, {10, 10}},
    };
    for (const TCase& c : cases) {
        // A new counter for each case, so no press is counted together with one from the case
        // before.
        TClickCounter counter;
        std::int64_t time = 1000;
        std::vector<int> counts;
        for (const TPress& p : c.Presses) {
            time += p.After;
            counts.push_back(counter.Count({p.Button, false, time, p.Point, 0}, kMetrics));
            // After the first press only. The move alone must break the pair, as the second press
            // is back at the same point and in time.
            if (counts.size() == 1 && c.MovedTo.X >= 0) {
                counter.Moved(c.MovedTo, kMetrics);
            }
        }
        EXPECT_EQ(counts, c.Counts) << c.Name;
    }
}

TEST(MouseGestures, ClicksPutTheCaretAndSelectWordsParagraphsAndExtensions) {
    struct TCase {
        const char* Name;
        std::u16string Text;
        std::vector<TGesture> Gestures;
        // The anchor is where the selection was begun and the caret its moving end, so a case also
        // fixes the direction: 13 and 0 is a selection made backwards.
        std::size_t Anchor, Caret;
    };
    // The second line of "one two\nthree" starts at 8, so At(2, 1) is 10. By words the caret goes
    // to the nearer edge: "four" spans 14 to 18 with its middle at 16, and At(16, 0) lies just
    // right of that, hence 18. At(1, 0) lies left of the middle of "one", hence 0, and the anchor
    // moves to 13, the far end of "three", to keep the word first clicked selected.
    const TCase cases[] = {
        {"a click", u"one two\nthree", {Press(At(2, 1)), Release(At(2, 1))}, 10, 10},
        {"below the text, its end", u"one two\nthree", {Press(At(2, 2))}, 13, 13},
        {"above the text, its start", u"one two\nthree", {Press({30, -5})}, 0, 0},
        {"right of a line, its end", u"one two\nthree", {Press(At(15, 0))}, 7, 7},
        {"a double-click selects the word",
         u"one two three",
         {Press(At(5, 0)), Release(At(5, 0)), Press(At(5, 0), 100)},
         4,
         7},
        {"right of a line, its last word, not the line break",
         u"one two\nthree",
         {Press(At(15, 0)), Press(At(15, 0), 100)},
         4,
         7},
        {"a triple-click selects the paragraph with its line break",
         u"one two\nthree",
         {Press(At(1, 0)), Press(At(1, 0), 100), Press(At(1, 0), 100)},
         0,
         8},
        {"a slow second click is a click",
         u"one two three",
         {Press(At(5, 0)), Press(At(6, 0), 400)},
         6,
         6},
        {"Shift+click extends by characters",
         u"one two three",
         {Press(At(1, 0)), Release(At(1, 0)), Press(At(9, 0), 1000, kShift)},
         1,
         9},
        {"Shift+click after a double-click extends by words, to the nearer edge",
         u"one two three four",
         {Press(At(5, 0)), Press(At(5, 0), 100), Release(At(5, 0)), Press(At(16, 0), 1000, kShift)},
         4,
         18},
        {"and back over the word first clicked, from its other end",
         u"one two three four",
         {Press(At(9, 0)), Press(At(9, 0), 100), Release(At(9, 0)), Press(At(1, 0), 1000, kShift)},
         13,
         0},
        {"Shift+click after a triple-click extends by paragraphs",
         u"ab\ncd\nef",
         {Press(At(0, 0)), Press(At(0, 0), 100), Press(At(0, 0), 100), Release(At(0, 0)),
          Press(At(1, 1), 1000, kShift)},
         0,
         6},
        {"a middle click pastes at the point, without the left button's rules",
         u"one two",
         {{TGesture::Press, At(4, 0), 1000, 0, TMouseButton::Middle}},
         4,
         4},
    };
    for (const TCase& c : cases) {
        // A new bench of 20 columns and 3 lines in view; each of these texts fits without wrapping
        // or scrolling.
        TMouseBench bench(c.Text);
        bench.Play(c.Gestures);
        EXPECT_EQ(bench.Editor().Anchor(), c.Anchor) << c.Name;
        EXPECT_EQ(bench.Editor().Caret(), c.Caret) << c.Name;
    }
}

// A Shift+click extends by words only the selection the double-click made: not one changed
// since (by the keys, even to the same range), nor after the units are forgotten.
TEST(MouseGestures, ShiftClickExtendsByWordsOnlyTheDoubleClickedSelection) {
    // Leaves "two" selected, anchor 4 and caret 7, with the button let go.
    const std::vector<TGesture> doubleClickTwo{Press(At(5, 0)), Press(At(5, 0), 100),
                                               Release(At(5, 0))};
    // The point that tells the two rules apart: by characters the caret stops at 16, by words at
    // 18.
    const std::vector<TGesture> shiftClickIntoFour{Press(At(16, 0), 1000, kShift)};
    struct TCase {
        const char* Name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // bench as their argument.
        void (*Between)(TMouseBench&);
        std::size_t Caret;
    };
    // Select(7, 4) covers the same text as the double-click but from the other end, so comparing
    // only the range covered would not notice the change.
    const TCase cases[] = {
        {"nothing between: by words", [](TMouseBench&) {}, 18},
        {"the selection grown by the keys", [](TMouseBench& b) { b.Editor().Select(4, 8); }, 16},
        {"the same selection made again the other way",
         [](TMouseBench& b) { b.Editor().Select(7, 4); }, 16},
        {"the units forgotten", [](TMouseBench& b) { b.Gestures().ForgetUnits(); }, 16},
    };
    for (const TCase& c : cases) {
        TMouseBench bench(u"one two three four");
        bench.Play(doubleClickTwo);
        // After the double-click is let go and before the Shift+click, the moment at which keys or
        // another edit would come in.
        c.Between(bench);
        bench.Play(shiftClickIntoFour);
        EXPECT_EQ(bench.Editor().Caret(), c.Caret) << c.Name;
    }
}

TEST(MouseGestures, DragsSelectByCharactersWordsOrParagraphsAndDragTheSelection) {
    struct TCase {
        const char* Name;
        std::u16string Text;
        std::vector<TGesture> Gestures;
        std::size_t Anchor, Caret;
        // The host's calls over the whole case. An empty one also says that no timer was started
        // and no drag begun.
        std::vector<std::string> Log;
    };
    // By words, At(9, 0) lies before the middle of "three", 8 to 13, and gives 8, while At(12, 0)
    // gives 13. By paragraphs, the lines start at 0, 3, 6 and 9: going down from the second keeps
    // 3 and reaches 9, going up keeps its other end, 6, and reaches 0. The last case moves once on
    // the spot, which must not start the drag, then 11 pixels, past the 10 it takes.
    const TCase cases[] = {
        {"by characters",
         u"one two three",
         {Press(At(1, 0)), Move(At(3, 0)), Move(At(9, 0)), Release(At(9, 0))},
         1,
         9,
         {}},
        {"above the text, to its start",
         u"one two three",
         {Press(At(5, 0)), Move({40, -1}), Release({40, -1})},
         5,
         0,
         {"timer 100", "timer stopped"}},
        {"by words after a double-click, keeping the first",
         u"one two three four",
         {Press(At(5, 0)), Press(At(5, 0), 100), Move(At(9, 0)), Move(At(12, 0))},
         4,
         13,
         {}},
        {"over a word's first half, to its start",
         u"one two three four",
         {Press(At(5, 0)), Press(At(5, 0), 100), Move(At(9, 0))},
         4,
         8,
         {}},
        {"back over the first word, just it",
         u"one two three four",
         {Press(At(5, 0)), Press(At(5, 0), 100), Move(At(12, 0)), Move(At(6, 0))},
         4,
         7,
         {}},
        {"over spaces the selection stays",
         u"one two   three",
         {Press(At(1, 0)), Press(At(1, 0), 100), Move(At(8, 0))},
         0,
         3,
         {}},
        {"by paragraphs after a triple-click",
         u"ab\ncd\nef\ngh",
         {Press(At(0, 1)), Press(At(0, 1), 100), Press(At(0, 1), 100), Move(At(1, 2))},
         3,
         9,
         {}},
        {"and up from the one first clicked",
         u"ab\ncd\nef\ngh",
         {Press(At(0, 1)), Press(At(0, 1), 100), Press(At(0, 1), 100), Move(At(1, 0))},
         6,
         0,
         {}},
        {"a press on the selection let go without a move puts the caret",
         u"one two three",
         {Press(At(5, 0)), Press(At(5, 0), 100), Release(At(5, 0)), Press(At(6, 0), 1000),
          Release(At(6, 0))},
         6,
         6,
         {}},
        {"and moved past the drag distance drags it",
         u"one two three",
         {Press(At(5, 0)), Press(At(5, 0), 100), Release(At(5, 0)), Press(At(6, 0), 1000),
          Move(At(6, 0)), Move({At(6, 0).X + 11, At(6, 0).Y})},
         4,
         7,
         {"drag"}},
    };
    for (const TCase& c : cases) {
        TMouseBench bench(c.Text);
        bench.Play(c.Gestures);
        EXPECT_EQ(bench.Editor().Anchor(), c.Anchor) << c.Name;
        EXPECT_EQ(bench.Editor().Caret(), c.Caret) << c.Name;
        EXPECT_EQ(bench.Host().Log, c.Log) << c.Name;
    }
}

// Held past the frame a drag scrolls a line a tick, at 4900 / d^2 ms for d pixels past it (from
// 7 pixels on, at least 1 ms); back inside it stops, and let go outside the view shows the caret.
TEST(MouseGestures, ADragHeldPastTheFrameScrollsSoonerTheFarther) {
    struct TCase {
        int PastBottom; // pixels below the frame
        // The log entry expected from each tick, not from the move that starts the scrolling.
        std::string Interval;
    };
    // 4900 / 100 is 49, 4900 / 1225 is 4 and 4900 / 4761 rounds down to 1. At 200 the division
    // gives 0, which is raised to 1; at 1 the distance counts as 7, so the interval stays at 100.
    const TCase cases[] = {{1, "timer 100"}, {7, "timer 100"}, {10, "timer 49"},
                           {35, "timer 4"},  {69, "timer 1"},  {200, "timer 1"}};
    // Twenty lines of two units and an empty one after the last break: 40 units on 21 lines, so
    // line n starts at 2n and ends at 2n + 1.
    std::u16string lines;
    for (int n = 0; n < 20; ++n) {
        lines += u"x\n";
    }
    for (const TCase& c : cases) {
        TMouseBench bench(lines);
        const int bottom = bench.Host().Frame().Bottom;
        // Bottom is still inside the frame, so the distance counts from the pixel after it.
        const TPoint below{20, bottom + 1 + c.PastBottom};
        // Leaving the frame starts the timer at 100 however far the pointer went; the distance
        // counts from the first tick on.
        bench.Play({Press(At(0, 0)), Move(below)});
        ASSERT_EQ(bench.Host().Log, std::vector<std::string>{"timer 100"});
        // Stands in for the timer running out: each tick scrolls and asks for the next interval
        // anew.
        bench.Gestures().AutoScrollTick();
        bench.Gestures().AutoScrollTick();
        EXPECT_EQ(bench.Host().Log, (std::vector<std::string>{"timer 100", c.Interval, c.Interval}))
            << c.PastBottom << " pixels below";
        // Two ticks, two lines: the move out of the frame has not scrolled by itself.
        EXPECT_EQ(bench.Editor().Layout().ViewTop(), 2u) << c.PastBottom << " pixels below";
        // The caret at the end of the line shown at the pointer's row, or the text's end.
        EXPECT_EQ(bench.Editor().Caret(),
                  std::min(2 * bench.Host().LineAtY(below.Y) + 1, lines.size()))
            << c.PastBottom << " pixels below";
    }

    // Back inside the frame the scrolling stops; let go outside it, the view goes to the caret.
    TMouseBench bench(lines);
    bench.Play({Press(At(0, 0)), Move({20, -30})});
    bench.Play({Move(At(0, 1))});
    EXPECT_EQ(bench.Host().Log, (std::vector<std::string>{"timer 100", "timer stopped"}));
    // Moves the view away from the caret behind the rules' back, so that the release has something
    // to put right.
    bench.Editor().Layout().SetTop(10);
    bench.Play({Move({20, 200}), Release({20, 200})});
    // The last of the 21 lines has index 20, and with three in view it is at the bottom when the
    // top is 18.
    EXPECT_EQ(bench.Editor().Layout().ViewTop(), 18u); // the caret's line, the last, at the bottom
}

TEST(MouseGestures, AClickWhileComposingIsTheInputMethodsOrMovesTheComposition) {
    struct TCase {
        const char* Name;
        TPoint Point;
        bool GoesOnComposing;
        // An offset into the text without the composition: a click below it gives 7, the length of
        // "one two", not 10.
        std::size_t Caret;
        std::size_t Composition; // what is composed after the click
        std::vector<std::string> Log;
    };
    // Composing 3 units at the caret, 4, of "one two": shown as "one xxxtwo".
    const TCase cases[] = {
        {"on the composition", At(6, 0), false, 4, 3, {}},
        {"elsewhere, the input method committing", At(1, 0), false, 1, 0, {"asked to commit"}},
        {"elsewhere, the input method going on", At(1, 0), true, 1, 3, {"asked to commit"}},
        {"below the text, going on: to its end", At(1, 2), true, 7, 3, {"asked to commit"}},
    };
    for (const TCase& c : cases) {
        TMouseBench bench(u"one two");
        bench.Editor().Select(4, 4);
        // Only the size is set; the rules take its place from the caret, at 4, so it covers
        // columns 4 to 6 and At(6, 0) hits its last unit.
        bench.Host().Composition = 3;
        bench.Host().GoesOnComposing = c.GoesOnComposing;
        bench.Play({Press(c.Point)});
        EXPECT_EQ(bench.Editor().Caret(), c.Caret) << c.Name;
        EXPECT_EQ(bench.Host().Composition, c.Composition) << c.Name;
        // The empty log of the first case is its main point: a click on the composition must not
        // ask the input method to commit.
        EXPECT_EQ(bench.Host().Log, c.Log) << c.Name;
    }
}

} // namespace
