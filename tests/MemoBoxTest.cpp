// The Linux edit box as a user drives it, on a virtual display: keys, mouse, wheel, input
// methods and the clipboard, compared with what a standard edit box does.

#include "qt/MemoBox.h"

#include "Application.h"
#include "MouseClicks.h"
#include "Probe.h"
#include "qt/MemoAccessibleText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>

// Allocations of more than kFailAbove bytes, the program's and Qt's, fail while
// failLargeAllocations is set: the way to make an edit run out of memory.
namespace {
std::atomic<bool> failLargeAllocations{false};
constexpr std::size_t kFailAbove = 1 << 20;
// How many bytes the allocations of more than kFailAbove have asked for.
std::atomic<std::size_t> largeBytesAllocated{0};
} // namespace

// Qt allocates with malloc itself: glibc lets the program put its own in front of it.
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
    if (size > kFailAbove) {
        if (failLargeAllocations) {
            errno = ENOMEM;
            return nullptr;
        }
        largeBytesAllocated += size;
    }
    return __libc_malloc(size);
}

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

class Box : public testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }
    static void TearDownTestSuite() { Application->Shutdown(); }

    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(200, 120);
        MemoAccessibleText::Install();
        box = new MemoBox(window.get());
        box->setGeometry(10, 10, 169, 97);
        window->show();
        window->activateWindow();
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override { window.reset(); }

    void Start(const QString& text, qsizetype caret) {
        box->SetText(text);
        box->SetCaretPosition(caret);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(box, key, modifiers);
    }

    void Type(const QString& text) {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &event);
    }

    // The middle of the character at position, in the box's coordinates.
    QPoint At(qsizetype position) const { return box->CharacterRect(position).center(); }

    QString Text() const { return box->Text(); }
    QString Selected() const { return box->TextCopy(box->SelectionStart(), box->SelectionEnd()); }

    std::unique_ptr<QWidget> window;
    MemoBox* box = nullptr;
};

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(Box, KeysMoveAndDeleteAsInAStandardBox) {
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
        std::vector<KeyStroke> keys;
        QString result;
        qsizetype selectionStart, selectionEnd;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Left to the word's start",
         u"hello world"_qs,
         11,
         {{Qt::Key_Left, ctrl}},
         u"hello world"_qs,
         6,
         6},
        {"Ctrl+Right to the next word",
         u"hello world"_qs,
         0,
         {{Qt::Key_Right, ctrl}},
         u"hello world"_qs,
         6,
         6},
        {"Ctrl+Shift+Right selects a word",
         u"hello world"_qs,
         0,
         {{Qt::Key_Right, ctrl | shift}},
         u"hello world"_qs,
         0,
         6},
        {"Ctrl+Backspace deletes a word",
         u"hello world"_qs,
         11,
         {{Qt::Key_Backspace, ctrl}},
         u"hello "_qs,
         6,
         6},
        {"Ctrl+Delete deletes a word",
         u"hello world"_qs,
         0,
         {{Qt::Key_Delete, ctrl}},
         u"world"_qs,
         0,
         0},
        {"Right steps over a combining mark",
         u"e\u0301x"_qs,
         0,
         {{Qt::Key_Right}},
         u"e\u0301x"_qs,
         2,
         2},
        {"Delete takes the whole emoji with its skin tone",
         u"👍🏽x"_qs,
         0,
         {{Qt::Key_Delete}},
         u"x"_qs,
         0,
         0},
        {"Backspace takes a whole flag", u"🇨🇳x"_qs, 4, {{Qt::Key_Backspace}}, u"x"_qs, 0, 0},
        {"Backspace takes a whole flag after an emoji",
         u"😀🇨🇳"_qs,
         6,
         {{Qt::Key_Backspace}},
         u"😀"_qs,
         2,
         2},
        {"Delete takes a flag after an emoji with the joiner after it",
         u"😀🇨🇳\u200D"_qs,
         2,
         {{Qt::Key_Delete}},
         u"😀"_qs,
         2,
         2},
        {"Backspace after a run of flags takes only the lone indicator",
         u"🇨🇳"_qs.repeated(20) + u"🇦"_qs,
         82,
         {{Qt::Key_Backspace}},
         u"🇨🇳"_qs.repeated(20),
         80,
         80},
        {"Ctrl+Backspace with no word start in reach keeps emoji whole",
         u"😀"_qs.repeated(600) + u" "_qs,
         1201,
         {{Qt::Key_Backspace, ctrl}},
         u"😀"_qs.repeated(88),
         176,
         176},
        {"Ctrl+Delete with no word start in reach keeps emoji whole",
         u"x"_qs + u"😀"_qs.repeated(600),
         0,
         {{Qt::Key_Delete, ctrl}},
         u"😀"_qs.repeated(89),
         0,
         0},
        // Characters Qt 6.4's finder cuts: a conjunct before an emoji with a skin tone, a family,
        // a keycap, a syllable of jamo.
        {"Backspace after a skin tone beside Devanagari and Arabic takes the whole emoji",
         u"\u0915\u094D\u0937👍🏽\u0645\u0631\u062D\u0628\u0627 "_qs,
         7,
         {{Qt::Key_Backspace}},
         u"\u0915\u094D\u0937\u0645\u0631\u062D\u0628\u0627 "_qs,
         3,
         3},
        {"Shift+Right selects a whole family",
         u"a👨\u200D👩\u200D👧b"_qs,
         1,
         {{Qt::Key_Right, shift}},
         u"a👨\u200D👩\u200D👧b"_qs,
         1,
         9},
        {"Delete at a family's start takes it whole",
         u"👨\u200D👩\u200D👧x"_qs,
         0,
         {{Qt::Key_Delete}},
         u"x"_qs,
         0,
         0},
        {"Shift+Right selects a whole keycap",
         u"1\uFE0F\u20E3x"_qs,
         0,
         {{Qt::Key_Right, shift}},
         u"1\uFE0F\u20E3x"_qs,
         0,
         3},
        {"Backspace in a syllable of jamo takes the last and stays after the others",
         u"\u1100\u1100\u1161"_qs,
         3,
         {{Qt::Key_Backspace}},
         u"\u1100\u1100"_qs,
         2,
         2},
        {"Up on the first line stays", u"abc\ndef"_qs, 2, {{Qt::Key_Up}}, u"abc\ndef"_qs, 2, 2},
        {"Down on the last line stays", u"abc\ndef"_qs, 5, {{Qt::Key_Down}}, u"abc\ndef"_qs, 5, 5},
        {"undo takes back all Backspaces, the caret after them again",
         u"hello"_qs,
         5,
         {{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Z, ctrl}},
         u"hello"_qs,
         5,
         5},
        {"Ctrl+Shift+Z redoes",
         u"hello"_qs,
         5,
         {{Qt::Key_Backspace}, {Qt::Key_Z, ctrl}, {Qt::Key_Z, ctrl | shift}},
         u"hell"_qs,
         4,
         4},
        {"Ctrl+Y redoes",
         u"hello"_qs,
         5,
         {{Qt::Key_Backspace}, {Qt::Key_Z, ctrl}, {Qt::Key_Y, ctrl}},
         u"hell"_qs,
         4,
         4},
    };
    for (const Case& c : cases) {
        Start(c.text, c.caret);
        for (const KeyStroke& stroke : c.keys) {
            Press(stroke.key, stroke.modifiers);
        }
        EXPECT_EQ(Text(), c.result) << c.name;
        EXPECT_EQ(box->SelectionStart(), c.selectionStart) << c.name;
        EXPECT_EQ(box->SelectionEnd(), c.selectionEnd) << c.name;
    }
}

TEST_F(Box, TypesEveryCharacterThatIsNoControl) {
    const std::pair<QString, QString> cases[] = {
        {u"😀"_qs, u"😀"_qs},
        {u"\u200C"_qs, u"\u200C"_qs}, // ZWNJ, as Shift+Space on a Persian layout gives it
        {u"\uE000"_qs, u"\uE000"_qs}, // private use
        {u"中"_qs, u"中"_qs},
        {u"\x1b"_qs, QString()}, // Escape's control character
        // A lone surrogate from outside is no character; only the box's own kept bytes are.
        {QString(QChar(0xDC41)), u"\uFFFD"_qs},
    };
    for (const auto& [typed, result] : cases) {
        Start({}, 0);
        Type(typed);
        EXPECT_EQ(Text(), result);
    }
}

// Pasted, a lone surrogate becomes a replacement mark, a pair stays, and CR LF is a line break.
TEST_F(Box, PastesALoneSurrogateAsAMarkAndALineBreakAsTheBoxsOwn) {
    QApplication::clipboard()->setText(u"a"_qs + QChar(0xDC41) + u"😀\r\nb"_qs);
    Start({}, 0);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), u"a\uFFFD😀\nb"_qs);
}

TEST_F(Box, DoubleClickRightOfALineSelectsItsLastWordNotTheLineBreak) {
    Start(u"hello world\nsecond line"_qs, 0);
    const QPoint rightOfWorld = At(10) + QPoint(40, 0);
    DoubleClick(box, rightOfWorld);
    EXPECT_EQ(Selected(), u"world"_qs);
    Type(u"X"_qs);
    EXPECT_EQ(Text(), u"hello X\nsecond line"_qs);

    // On an empty line there is nothing to select.
    Start(u"a\n\nb"_qs, 0);
    DoubleClick(box, At(2) + QPoint(20, 0));
    EXPECT_EQ(Selected(), QString());
}

TEST_F(Box, AClickNeverPutsTheCaretInsideAFlagAfterAnEmoji) {
    Start(u"😀🇨🇳🇨🇳"_qs, 0);
    const int y = At(0).y();
    for (int x = 0; x < box->width(); ++x) {
        const qsizetype position = box->PositionAt({x, y});
        EXPECT_TRUE(position % 4 == 2 || position == 0) << "at " << x << ": " << position;
    }
}

TEST_F(Box, TripleClickSelectsTheParagraphWithItsBreakAndDragsGoByWholeWords) {
    Start(u"one two three\nnext"_qs, 0);
    DoubleClick(box, At(5));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, At(5));
    EXPECT_EQ(Selected(), u"one two three\n"_qs);

    // After a double-click, a drag extends the selection by words and keeps the first one: to
    // the nearer edge of the word under the pointer.
    Start(u"one two three"_qs, 0);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    DoubleClick(box, At(5));
    const auto moveTo = [&](QPoint point) {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), box->mapToGlobal(QPointF(point)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
    };
    moveTo(At(9));
    EXPECT_EQ(Selected(), u"two "_qs);
    moveTo(At(12));
    EXPECT_EQ(Selected(), u"two three"_qs);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, At(12));
}

// A Shift+click extends by words only the selection a double-click made: once the keys changed
// it, or a text was set anew, it extends by characters.
TEST_F(Box, ShiftClickExtendsByWordsOnlyTheDoubleClickedSelection) {
    const QString text = u"one two three four"_qs;
    const auto doubleClickTwo = [&] {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        DoubleClick(box, At(5));
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, At(5));
        ASSERT_EQ(Selected(), u"two"_qs);
    };
    const auto shiftClickIntoFour = [&] {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, At(16));
        return box->SelectionEnd();
    };
    Start(text, 0);
    doubleClickTwo();
    EXPECT_EQ(shiftClickIntoFour(), 18); // by words, to the nearer end of "four"

    Start(text, 0);
    doubleClickTwo();
    Press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_LT(shiftClickIntoFour(), 18);

    Start(text, 0);
    doubleClickTwo();
    Start(text, 4);
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_Right, Qt::ShiftModifier); // the same selection, by the keys
    }
    ASSERT_EQ(Selected(), u"two"_qs);
    EXPECT_LT(shiftClickIntoFour(), 18);
}

TEST_F(Box, ClickRightOfASoftWrappedLineLeavesTheCaretOnThatLine) {
    Start(QString(u"word "_qs).repeated(20), 0);
    const QRect first = box->CharacterRect(0);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box->width() - 6, first.center().y()));
    // The caret shows at the end of the first line, not at the start of the second.
    const QRect caret =
        static_cast<QWidget*>(box)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(caret.top(), first.top());
    EXPECT_GT(caret.left(), box->width() / 2);
}

TEST_F(Box, SelectAllKeepsTheViewAndFineWheelStepsAddUp) {
    Start(QString(u"line\n"_qs).repeated(100), 0);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->SelectionEnd() - box->SelectionStart(), box->Text().size());
    EXPECT_EQ(box->TopLine(), 0);

    // Eight steps of an eighth of a notch make one notch.
    for (int i = 0; i < 8; ++i) {
        QWheelEvent wheel(QPointF(20, 20), box->mapToGlobal(QPointF(20, 20)), {}, {0, -15},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }
    EXPECT_EQ(box->TopLine(), QApplication::wheelScrollLines());
}

TEST_F(Box, DraggingPastTheEdgeGoesOnScrollingWhileTheMouseStaysStill) {
    Start(QString(u"line\n"_qs).repeated(100), 0);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, At(0));
    const QPoint below(20, box->height() + 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), box->mapToGlobal(QPointF(below)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    const qsizetype afterMove = box->TopLine();
    QTest::qWait(400);
    EXPECT_GT(box->TopLine(), afterMove + 2);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, below);
}

TEST_F(Box, SelectingSetsThePrimarySelectionAndMiddleClickPastesIt) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        GTEST_SKIP() << "this platform has no primary selection";
    }
    Start(u"alpha beta"_qs, 0);
    DoubleClick(box, At(7));
    QTest::qWait(50);
    EXPECT_EQ(clipboard->text(QClipboard::Selection), u"beta"_qs);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, At(0) - QPoint(3, 0));
    EXPECT_EQ(Text(), u"betaalpha beta"_qs);
}

// The primary selection is read from the text only when asked for; an edit that changes the
// text it was read from leaves it offering what was selected, as a standard box does.
TEST_F(Box, ThePrimarySelectionOffersWhatWasSelectedThroughLaterEdits) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        GTEST_SKIP() << "this platform has no primary selection";
    }
    struct Case {
        const char* edit;
        std::function<void()> make;
        QString after;
    };
    const std::vector<Case> cases = {
        {"Delete", [&] { QTest::keyClick(box, Qt::Key_Delete); }, u"alpha  gamma"_qs},
        {"typed over", [&] { QTest::keyClicks(box, u"Z"_qs); }, u"alpha Z gamma"_qs},
        {"typed before",
         [&] {
             QTest::keyClick(box, Qt::Key_Home);
             QTest::keyClicks(box, u"ZZ"_qs);
         },
         u"ZZalpha beta gamma"_qs},
        {"set anew", [&] { box->SetText(u"other"_qs); }, u"other"_qs},
        {"typed after",
         [&] {
             QTest::keyClick(box, Qt::Key_End);
             QTest::keyClicks(box, u"Z"_qs);
         },
         u"alpha beta gammaZ"_qs},
    };
    for (const Case& c : cases) {
        Start(u"alpha beta gamma"_qs, 0);
        DoubleClick(box, At(8));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        c.make();
        EXPECT_EQ(Text(), c.after) << c.edit;
        EXPECT_EQ(clipboard->text(QClipboard::Selection), u"beta"_qs) << c.edit;
    }
}

// Deleting or typing over the whole text while it is the primary selection keeps it once, for
// undo and for the primary selection both, at the store's width.
TEST_F(Box, ASelectionDeletedIsKeptOnceForUndoAndThePrimarySelection) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        GTEST_SKIP() << "this platform has no primary selection";
    }
    constexpr qsizetype kUnits = qsizetype{1} << 22;
    for (const auto& [what, text, bytes] :
         {std::tuple{"one byte a unit", QString(kUnits, u'x'), kUnits},
          {"UTF-16", QString(kUnits, QChar(u'\u4E2D')), 2 * kUnits}}) {
        for (const auto& [edit, make] :
             {std::pair<const char*, std::function<void()>>{
                  "deleted", [&] { QTest::keyClick(box, Qt::Key_Delete); }},
              {"typed over", [&] { QTest::keyClicks(box, u"Z"_qs); }}}) {
            Start(text, 0);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            const std::size_t before = largeBytesAllocated;
            make();
            EXPECT_LT(largeBytesAllocated - before, static_cast<std::size_t>(bytes * 3 / 2))
                << what << ", " << edit;
            EXPECT_EQ(clipboard->text(QClipboard::Selection), text) << what << ", " << edit;
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Text(), text) << what << ", " << edit << ", undone";
        }
    }
}

TEST_F(Box, CompositionIsLaidOutInsideTheText) {
    Start(u"abcd"_qs, 2);
    const int cBefore = box->CharacterRect(2).left();
    QInputMethodEvent composing(u"xyz"_qs, {});
    QApplication::sendEvent(box, &composing);
    // The text after the caret moves on instead of being covered; the text itself is unchanged.
    EXPECT_GT(box->CharacterRect(2).left(), cBefore);
    EXPECT_EQ(Text(), u"abcd"_qs);

    // The commit replaces the range the input method gives, relative to the caret.
    Start(u"ab"_qs, 2);
    QInputMethodEvent commit;
    commit.setCommitString(u"X"_qs, -1, 1);
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(Text(), u"aX"_qs);

    // The composition goes where the caret goes, and the text stays as it was.
    Start(u"hello world"_qs, 11);
    QInputMethodEvent ni(u"ni"_qs, {});
    QApplication::sendEvent(box, &ni);
    box->SetCaretPosition(0);
    QInputMethodEvent nih(u"nih"_qs, {});
    QApplication::sendEvent(box, &nih);
    EXPECT_EQ(Text(), u"hello world"_qs);
    QInputMethodEvent committed;
    committed.setCommitString(u"你"_qs);
    QApplication::sendEvent(box, &committed);
    EXPECT_EQ(Text(), u"你hello world"_qs);

    // A Selection counts from the start of the text the input method is shown: the caret's
    // paragraph.
    Start(u"first line\nhello world"_qs, 22);
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, 5, 0, {}}});
    QApplication::sendEvent(box, &select);
    EXPECT_EQ(box->CaretPosition(), 16);

    // Composing replaces the selection, as typing does.
    Start(u"hello"_qs, 0);
    box->SetSelection(0, 5);
    QInputMethodEvent replacing(u"n"_qs, {});
    QApplication::sendEvent(box, &replacing);
    EXPECT_EQ(Text(), QString());

    // End, Home, Down and Up go by the lines as shown but to places in the text, the
    // composition not counted: never past a line's end, nor inside a surrogate pair.
    const struct {
        Qt::Key key;
        qsizetype caret;
    } moves[] = {{Qt::Key_End, 3}, {Qt::Key_Home, 0}, {Qt::Key_Down, 4}, {Qt::Key_Up, 0}};
    Start(u"a\U0001F40D\n\U0001F40Dz"_qs, 1);
    QInputMethodEvent xy(u"xy"_qs, {});
    QApplication::sendEvent(box, &xy);
    for (const auto& move : moves) {
        Press(move.key);
        EXPECT_EQ(box->CaretPosition(), move.caret) << move.key;
    }
    EXPECT_EQ(Text(), u"a\U0001F40D\n\U0001F40Dz"_qs);

    // Composing half a flag before a run of flags pairs them anew as shown; End still stops
    // between the text's flags.
    Start(QString(u"🇨🇳"_qs).repeated(30), 0);
    QInputMethodEvent half(u"🇦"_qs, {});
    QApplication::sendEvent(box, &half);
    Press(Qt::Key_End);
    EXPECT_EQ(box->CaretPosition() % 4, 0) << box->CaretPosition();
}

// Where a character is shown: lines down from the first one, and pixels from the left.
std::pair<int, int> PlaceOf(const MemoBox& memo, qsizetype position) {
    const QRect first = memo.CharacterRect(0);
    const QRect at = memo.CharacterRect(position);
    return {(at.top() - first.top()) / first.height(), at.left()};
}

// Typing into evenly spaced hex moves a group onto the next line in every line after the
// caret. The box wraps what the view shows at once and the rest while idle; either way the lines
// end up as a box given the whole text at once lays them out.
TEST_F(Box, AnEditThatMovesEveryLineAfterItEndsWithTheSameLinesAsAFreshLayout) {
    Start(QString(u"5A "_qs).repeated(30000), 45000);
    Type(u"B"_qs);
    MemoBox fresh(window.get());
    fresh.setGeometry(box->geometry());
    fresh.SetText(Text());
    const auto placeOf = PlaceOf;
    const qsizetype nearCaret = box->CaretPosition() + 200;
    EXPECT_EQ(placeOf(*box, nearCaret), placeOf(fresh, nearCaret));
    QTest::qWait(500);
    for (const qsizetype position : {qsizetype{60001}, qsizetype{75002}, box->Text().size() - 1}) {
        EXPECT_EQ(placeOf(*box, position), placeOf(fresh, position)) << "at " << position;
    }
}

// A text of over a million units is wrapped at once only as far as the view needs, the rest
// while idle; a caret placed far away, or brought there by an undo, is shown at once on lines
// wrapped from a guessed start near it; once idle, every line is a whole wrap's, and the caret is
// still in view.
TEST_F(Box, ALongTextGetsTheLinesOfAWholeWrapAsFarAsTheViewNeeds) {
    const QString text = QString(u"Zorvane 5A 中文，"_qs).repeated(80000);
    MemoBox whole(window.get());
    whole.setGeometry(box->geometry());
    whole.ReplaceText(0, 0, text);
    QTest::qWait(1000);
    box->SetText(text);
    for (const qsizetype position : {qsizetype{0}, qsizetype{101}, qsizetype{2000}}) {
        EXPECT_EQ(PlaceOf(*box, position), PlaceOf(whole, position)) << "at " << position;
    }
    const qsizetype far = 2 * text.size() / 3;
    box->SetCaretPosition(far);
    EXPECT_TRUE(box->rect().contains(box->CharacterRect(far))) << "the caret's line is in view";
    QTest::qWait(1000);
    EXPECT_TRUE(box->rect().contains(box->CharacterRect(far)));
    for (const qsizetype position : {text.size() / 3, far, text.size() - 1}) {
        EXPECT_EQ(PlaceOf(*box, position), PlaceOf(whole, position)) << "at " << position;
    }
    // Undone, a deletion of it all brings the text back with the caret at its end, whose line
    // is shown at once.
    box->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(box->CaretPosition(), text.size());
    EXPECT_TRUE(box->rect().contains(box->CharacterRect(text.size() - 1)));
    QTest::qWait(1000);
    EXPECT_EQ(PlaceOf(*box, text.size() - 1), PlaceOf(whole, text.size() - 1));
    EXPECT_TRUE(box->rect().contains(box->CharacterRect(text.size() - 1)));
}

// A composition replaces the selection; one that cannot start, out of memory, leaves the
// selection and its text as they were.
TEST_F(Box, ACompositionThatRunsOutOfMemoryLeavesTheSelection) {
    // The text store holds its ASCII at one byte a unit, so that holding a composition of
    // Chinese widens it to UTF-16, over a megabyte.
    const QString text(600000, u'x');
    Start(text, 0);
    box->SetSelection(10, 20);
    std::string message;
    Probe::OnNextErrorBox([&](const Probe::ErrorBox& error) { message = error.Text; });
    failLargeAllocations = true;
    QInputMethodEvent composing(u"中文"_qs, {});
    QApplication::sendEvent(box, &composing);
    failLargeAllocations = false;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(box->SelectionStart(), 10);
    EXPECT_EQ(box->SelectionEnd(), 20);
}

// An undo that runs out of memory laying the text out again leaves text, selection and history
// as they were.
TEST_F(Box, AnUndoThatRunsOutOfMemoryLeavesTheSelection) {
    // More than a megabyte of line starts, which laying out what the undo brings back needs.
    const QString lines = QString(u"x\n"_qs).repeated(140000);
    Start(lines + u"end"_qs, 0);
    box->SetSelection(0, lines.size());
    Press(Qt::Key_Backspace);
    box->SetSelection(1, 2);
    std::string message;
    Probe::OnNextErrorBox([&](const Probe::ErrorBox& error) { message = error.Text; });
    failLargeAllocations = true;
    Press(Qt::Key_Z, Qt::ControlModifier);
    failLargeAllocations = false;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Text(), u"end"_qs);
    EXPECT_EQ(box->SelectionStart(), 1);
    EXPECT_EQ(box->SelectionEnd(), 2);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), lines + u"end"_qs);
}

// The composition goes along with the caret; where there is no memory to compose anew, the
// composition ends and the caret moves on, and nothing escapes (a screen reader's move would
// take it into Qt).
TEST_F(Box, AMoveDuringACompositionOutOfMemoryEndsIt) {
    const QString text(600000, u'x'); // the composed copy of it is over a megabyte
    Start(text, 0);
    QInputMethodEvent composing(u"n"_qs, {});
    QApplication::sendEvent(box, &composing);
    failLargeAllocations = true;
    EXPECT_NO_THROW(box->SetCaretPosition(5));
    failLargeAllocations = false;
    EXPECT_EQ(box->CaretPosition(), 5);
    EXPECT_EQ(Text(), text);
}

TEST_F(Box, AnEditThatRunsOutOfMemoryShowsTheErrorAndChangesNothing) {
    Start(u"kept"_qs, 4);
    QApplication::clipboard()->setText(QString(1 << 20, u'x'));
    std::string message;
    Probe::OnNextErrorBox([&](const Probe::ErrorBox& error) { message = error.Text; });
    failLargeAllocations = true;
    Press(Qt::Key_V, Qt::ControlModifier);
    failLargeAllocations = false;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Text(), u"kept"_qs);
    EXPECT_EQ(box->CaretPosition(), 4);
    // The box goes on working.
    Type(u"!"_qs);
    EXPECT_EQ(Text(), u"kept!"_qs);
}

// Lines far below the view are placed far below it, whatever the count of lines times their
// height: a screen reader asks for the rectangle of any character.
TEST_F(Box, ACharacterFarBelowTheViewIsPlacedBelowIt) {
    QFont huge = box->font();
    huge.setPixelSize(1000);
    box->setFont(huge);
    Start(QString(2'500'000, u'\n'), 0);
    EXPECT_GT(box->CharacterRect(box->Text().size()).top(), box->height());
}

// A failure while the text is laid out again takes back what failed, and only that: an edit
// of nothing (a screen reader deleting an empty range) takes back nothing, an undo or a redo
// goes back on its history.
TEST_F(Box, AFailedLayoutTakesBackOnlyWhatFailed) {
    // Enough lines that laying out what the undo brings back needs more than the allocations
    // that fail, and that taking the undo back cannot copy it again.
    const QString lines = u"a\n"_qs.repeated(300000);
    Start(lines + u"end"_qs, 0);
    box->SetSelection(0, lines.size());
    Press(Qt::Key_Backspace);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(box)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    int errors = 0;
    Probe::OnNextErrorBox([&](const Probe::ErrorBox&) { ++errors; });
    failLargeAllocations = true;
    editable->deleteText(3, 3);
    Press(Qt::Key_Z, Qt::ControlModifier);
    failLargeAllocations = false;
    EXPECT_EQ(errors, 1); // the undo's
    EXPECT_EQ(Text(), u"end"_qs);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), lines + u"end"_qs);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), u"end"_qs);
}

// A screen reader may ask for the whole text; where there is no memory for a copy it gets
// nothing, and the program goes on.
TEST_F(Box, AReadWithoutMemoryGivesNothing) {
    Start(QString(1 << 20, u'x'), 0);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    ASSERT_NE(text, nullptr);
    failLargeAllocations = true;
    const QString all = text->text(0, -1);
    failLargeAllocations = false;
    EXPECT_TRUE(all.isEmpty());
    EXPECT_EQ(text->text(0, -1).size(), 1 << 20);
}

// What keys, a double-click and an input method do deep inside a line of hundreds of thousands
// of units, in its middle and at its end, is what they do in a short text: the box reads only a
// window of the text round the caret, and its offsets must come out right. The text is held at
// one byte a unit (ASCII, Latin-1) or two.
TEST_F(Box, EditsDeepInALongLineActAsInAShortText) {
    struct Kind {
        const char* name;
        QString text;
        qsizetype word; // an offset inside a word, to double-click on
    };
    const Kind kinds[] = {
        {"ASCII", u"Zorvane translates text. 48 65 6C 6C 6F, one more"_qs, 10},
        {"Latin-1", u"caf\u00E9 na\u00EFve \u00E0 la cr\u00E8me br\u00FBl\u00E9e, encore"_qs, 7},
        {"Chinese and emoji", u"中文字符翻译，Zorvane 😀 翻译 text 🇨🇳 more words"_qs, 10},
    };
    const QString filler = QString(u"lorem ipsum dolor "_qs).repeated(20000);
    // Each step, done to a box whose short text starts at base.
    using Step = std::function<void(MemoBox&, qsizetype)>;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [=](MemoBox& memo, qsizetype) { QTest::keyClick(&memo, k, modifiers); };
    };
    const struct {
        const char* name;
        Step step;
    } steps[] = {
        {"typing",
         [](MemoBox& memo, qsizetype) {
             QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, u"X"_qs);
             QApplication::sendEvent(&memo, &event);
         }},
        {"Ctrl+Backspace", key(Qt::Key_Backspace, Qt::ControlModifier)},
        {"Ctrl+Left", key(Qt::Key_Left, Qt::ControlModifier)},
        {"Ctrl+Left", key(Qt::Key_Left, Qt::ControlModifier)},
        {"Ctrl+Delete", key(Qt::Key_Delete, Qt::ControlModifier)},
        {"Shift+Ctrl+Right", key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier)},
        {"Backspace", key(Qt::Key_Backspace)},
        {"Ctrl+Right", key(Qt::Key_Right, Qt::ControlModifier)},
        {"Delete", key(Qt::Key_Delete)},
        {"Left", key(Qt::Key_Left)},
        {"composing",
         [](MemoBox& memo, qsizetype) {
             QInputMethodEvent composing(u"zhong"_qs, {});
             QApplication::sendEvent(&memo, &composing);
         }},
        {"committing",
         [](MemoBox& memo, qsizetype) {
             QInputMethodEvent commit;
             commit.setCommitString(u"中"_qs);
             QApplication::sendEvent(&memo, &commit);
         }},
        {"undo", key(Qt::Key_Z, Qt::ControlModifier)},
        {"Backspace", key(Qt::Key_Backspace)},
    };
    MemoBox shortBox(window.get());
    shortBox.setGeometry(box->geometry());
    for (const Kind& kind : kinds) {
        for (const bool atEnd : {false, true}) {
            const QString after = atEnd ? QString() : filler;
            const qsizetype base = filler.size();
            const qsizetype caret = atEnd ? kind.text.size() : kind.text.size() / 2;
            box->SetText(filler + kind.text + after);
            shortBox.SetText(kind.text);
            box->SetCaretPosition(base + caret);
            shortBox.SetCaretPosition(caret);
            const auto same = [&](const char* what) {
                ASSERT_EQ(box->TextSize(), filler.size() + shortBox.TextSize() + after.size())
                    << kind.name << (atEnd ? " at the end" : " in the middle") << " after " << what;
                EXPECT_EQ(box->TextCopy(base, base + shortBox.TextSize()), shortBox.Text())
                    << kind.name << (atEnd ? " at the end" : " in the middle") << " after " << what;
                EXPECT_EQ(box->SelectionStart() - base, shortBox.SelectionStart())
                    << kind.name << (atEnd ? " at the end" : " in the middle") << " after " << what;
                EXPECT_EQ(box->SelectionEnd() - base, shortBox.SelectionEnd())
                    << kind.name << (atEnd ? " at the end" : " in the middle") << " after " << what;
            };
            for (const auto& step : steps) {
                step.step(*box, base);
                step.step(shortBox, 0);
                same(step.name);
            }
            // A double-click on a word, which the view shows once the caret is there.
            box->SetCaretPosition(base + kind.word);
            shortBox.SetCaretPosition(kind.word);
            DoubleClick(box, box->CharacterRect(base + kind.word).center());
            DoubleClick(&shortBox, shortBox.CharacterRect(kind.word).center());
            EXPECT_LT(shortBox.SelectionStart(), shortBox.SelectionEnd()) << kind.name;
            same("a double-click");
            QTest::qWait(QApplication::doubleClickInterval() + 50); // no triple-click next
        }
    }
}

} // namespace
