// The Linux edit box as assistive technology reads it, in process: the accessible interface gives
// the box's text, lines, geometry and edits, and a label names the box it is tied to.

#include "Application.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"
#include "qt/MemoAccessibilityEvents.h"
#include "qt/MemoAccessibleText.h"
#include "qt/MemoBox.h"
#include "qt/Peers.h"
#include "qt/TextSegments.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using TextSegments::TSegment;

// Paragraphs are half-open ranges of UTF-16 units, and a line break belongs to the paragraph it
// ends. In "ab\ncd" offset 2, on the break itself, still gives {0, 3}, while offset 3 begins {3,
// 5}. After a final break comes an empty paragraph, {3, 3}, and an offset past the end, such as
// 99, counts as the end.
TEST(TextSegments, ParagraphsEndAfterTheirLineBreak) {
    struct Case {
        QString text;
        qsizetype offset;
        TSegment paragraph;
    };
    const std::vector<Case> cases = {
        {QStringLiteral(""), 0, {0, 0}},       {QStringLiteral("ab"), 2, {0, 2}},
        {QStringLiteral("ab\ncd"), 1, {0, 3}}, {QStringLiteral("ab\ncd"), 2, {0, 3}},
        {QStringLiteral("ab\ncd"), 3, {3, 5}}, {QStringLiteral("ab\n\ncd"), 3, {3, 4}},
        {QStringLiteral("ab\n"), 3, {3, 3}},   {QStringLiteral("ab\ncd"), 99, {3, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextSegments::Paragraph(c.text, c.offset), c.paragraph)
            << c.text.toStdString() << " at " << c.offset;
    }
}

// The application, shut down before the program's exit handlers run.
class WithApplication : public testing::Test {
protected:
    // Runs once for each suite built on this class, not for each test. When both suites of this
    // file run in one process, Initialize is called again after a Shutdown and has to work then
    // too.
    static void SetUpTestSuite() { Application->Initialize(); }
    static void TearDownTestSuite() { Application->Shutdown(); }
};

// Every test gets a new window and box, so no text, selection or undo history carries over. The
// tests act through the accessible interfaces and compare what those report with what the box
// itself says.
class AccessibleBox : public WithApplication {
protected:
    void SetUp() override {
        // Goes before the first query for the box: Qt keeps the interface it makes for an object
        // and hands the same one out afterwards.
        MemoAccessibleText::Install();
        window = std::make_unique<QWidget>();
        window->resize(300, 300);
        box = new MemoBox(window.get());
        // The size matters to later tests: the width must be small enough to wrap the long line in
        // LinesAreTheLinesOnScreen, and the height too small to show offset 250 in
        // ScrollingBringsTheSubstringIntoView.
        box->setGeometry(32, 64, 169, 193);
        window->show();
        access = QAccessible::queryAccessibleInterface(box);
        // A fatal check, since the next lines call through the pointer. When it fails in SetUp,
        // the test's body is not run.
        ASSERT_NE(access, nullptr);
        text = access->textInterface();
        editable = access->editableTextInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(editable, nullptr);
    }

    // The segment of the boundary type at offset, as start, end and text.
    std::tuple<int, int, QString> At(int offset, QAccessible::TextBoundaryType type) const {
        int start = 0;
        int end = 0;
        QString segment = text->textAtOffset(offset, type, &start, &end);
        return {start, end, segment};
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window as its parent, so it must not be deleted here.
    MemoBox* box = nullptr;
    // Qt owns the interface, and the two pointers below come from it; none of them may be used
    // once the box is gone.
    QAccessibleInterface* access = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;
};

TEST_F(AccessibleBox, IsAnEditableMultiLineText) {
    EXPECT_EQ(access->role(), QAccessible::EditableText);
    const QAccessible::State state = access->state();
    EXPECT_TRUE(state.editable);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.focusable);
    EXPECT_FALSE(state.focused);
    box->setFocus();
    window->activateWindow();
    QCoreApplication::processEvents();
    // Compared with the box's own answer instead of true, because whether the window becomes
    // active is up to the window system.
    EXPECT_EQ(access->state().focused, box->hasFocus());
}

TEST_F(AccessibleBox, EditsAreTheUsersAndCanBeUndone) {
    editable->insertText(0, QStringLiteral("Hello"));
    // The \r\n goes in as a single \n, which is why the caret ends at 15: 5 units of "Hello", 6 of
    // " world", 1 for the break and 3 of "bye".
    editable->insertText(5, QStringLiteral(" world\r\nbye"));
    EXPECT_EQ(box->Text(), QStringLiteral("Hello world\nbye"));
    EXPECT_EQ(text->cursorPosition(), 15);
    editable->replaceText(0, 5, QStringLiteral("Goodbye"));
    // The text is now 17 units long, so the end, 18, lies past it and is cut back to 17. "bye"
    // goes and the break at 13 stays.
    editable->deleteText(14, 18);
    EXPECT_EQ(text->text(0, -1), QStringLiteral("Goodbye world\n"));
    EXPECT_EQ(text->characterCount(), 14);
    EXPECT_EQ(text->text(8, 13), QStringLiteral("world"));
    EXPECT_EQ(text->text(10, 99), QStringLiteral("rld\n"));
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &undo);
    // One undo brings back "bye" alone; the replacement made before it remains, so each edit is a
    // step of its own in the history.
    EXPECT_EQ(box->Text(), QStringLiteral("Goodbye world\nbye"));
    // An insertion at -1, the end as everywhere else, takes nothing out.
    editable->insertText(-1, QStringLiteral("!"));
    EXPECT_EQ(box->Text(), QStringLiteral("Goodbye world\nbye!"));
}

// Offsets from a screen reader that fall inside a character: edits take the whole surrogate
// pair (half of one beside a kept byte would read as another character: U+D83D U+DC80 is
// U+1F480), and the caret and selection ends go to the start of the character.
TEST_F(AccessibleBox, OffsetsInsideACharacterTakeItWhole) {
    box->SetText(std::u16string(u"\U0001F600\xDC80")); // the bytes F0 9F 98 80 80 in UTF-8
    editable->deleteText(1, 2);
    EXPECT_EQ(box->Text(), u"\xDC80");
    box->SetText(std::u16string(u"a\U0001F600b"));
    // Offset 2 falls between the surrogates at 1 and 2, so the insertion moves back to 1, in front
    // of the whole character.
    editable->insertText(2, QStringLiteral("x"));
    EXPECT_EQ(box->Text(), u"ax\U0001F600b");
    // A place inside a character goes to its nearer edge: 3 is in a flag's second half, 1 in
    // its first.
    box->SetText(std::u16string(u"\U0001F1E8\U0001F1F3e\u0301z"));
    text->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 4);
    text->setCursorPosition(1);
    EXPECT_EQ(text->cursorPosition(), 0);
    // The flag takes units 0 to 4 and the accented e units 4 to 6. The start, 1, goes to 0; the
    // end, 5, is equally far from 4 and 6, and the tie goes to the start of the character, 4.
    text->setSelection(0, 1, 5);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
}

TEST_F(AccessibleBox, CaretAndSelection) {
    editable->insertText(0, QStringLiteral("one two three"));
    text->setCursorPosition(4);
    EXPECT_EQ(box->CaretPosition(), 4);
    EXPECT_EQ(text->selectionCount(), 0);
    // The ends are given backwards, 8 then 4. They are read back in ascending order, so the
    // direction can be told only from the caret.
    text->setSelection(0, 8, 4);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 8));
    EXPECT_EQ(text->cursorPosition(), 4); // the caret where the selection was made to end
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(text->cursorPosition(), 4);
}

// The text attributes and the runs they hold for, at every offset and at the caret (-2), as
// Qt's own box gives them for the same text in the same font.
TEST_F(AccessibleBox, TextAttributesAreAsInQtsBox) {
    QFont pixels(QStringLiteral("宋体"));
    pixels.setPixelSize(12);
    // The name holds a semicolon, a colon and quotes, which also serve as punctuation in the
    // attribute string, so it shows whether they are escaped as Qt does it.
    QFont points(QStringLiteral("Odd;Name:\"x\""));
    points.setPointSizeF(10.5);
    QFont italic = pixels;
    italic.setItalic(true);
    italic.setWeight(QFont::Medium);
    QFont oblique = points;
    oblique.setStyle(QFont::StyleOblique);
    oblique.setUnderline(true);
    QFont light = pixels;
    light.setWeight(QFont::Light);
    QFont unnamed;
    unnamed.setFamilies({});
    const QString texts[] = {
        {},
        QStringLiteral("one"),
        QStringLiteral("ab\n\ncd\u2028ef\u2029"),
        QStringLiteral("שלום\nabc \u05D0\n"),
    };
    // A child of the window but living on the stack: it is destroyed at the end of the test,
    // before the window, and takes itself off the window's children, so it is not deleted twice.
    QPlainTextEdit qts(window.get());
    QAccessibleTextInterface* qtsText =
        QAccessible::queryAccessibleInterface(&qts)->textInterface();
    for (const QFont& font : {pixels, points, italic, oblique, light, unnamed}) {
        box->setFont(font);
        qts.setFont(font);
        for (const QString& start : texts) {
            box->SetText(start);
            qts.setPlainText(start);
            // Besides the caret at -2, this covers -1 and one offset past the end: for "one" the
            // offsets run from -2 to 4.
            for (int offset = -2; offset <= start.size() + 1; ++offset) {
                int ours[2] = {0, 0};
                int theirs[2] = {0, 0};
                const QString attributes = text->attributes(offset, &ours[0], &ours[1]);
                ASSERT_EQ(attributes.toStdString(),
                          qtsText->attributes(offset, &theirs[0], &theirs[1]).toStdString())
                    << font.toString().toStdString() << " at " << offset;
                ASSERT_EQ(std::pair(ours[0], ours[1]), std::pair(theirs[0], theirs[1]))
                    << "at " << offset << " of " << start.toStdString();
            }
        }
    }
}

TEST_F(AccessibleBox, WordsSentencesAndParagraphs) {
    editable->insertText(0, QStringLiteral("One two. Three\nfour"));
    struct Case {
        int offset;
        QAccessible::TextBoundaryType type;
        std::tuple<int, int, QString> before, at, after;
    };
    // Spaces, punctuation and line breaks are word segments of their own, while a sentence or
    // paragraph takes in the space or break after it. {-1, -1, ""} means there is no such segment.
    // At the end, 19, a word is still the last one, "four", but a character is the empty {19, 19};
    // -1 reads the same as 19.
    const std::vector<Case> cases = {
        {5, QAccessible::WordBoundary, {3, 4, " "}, {4, 7, "two"}, {7, 8, "."}},
        {0, QAccessible::WordBoundary, {-1, -1, ""}, {0, 3, "One"}, {3, 4, " "}},
        {19, QAccessible::WordBoundary, {14, 15, "\n"}, {15, 19, "four"}, {-1, -1, ""}},
        {10,
         QAccessible::SentenceBoundary,
         {0, 9, "One two. "},
         {9, 15, "Three\n"},
         {15, 19, "four"}},
        {2,
         QAccessible::ParagraphBoundary,
         {-1, -1, ""},
         {0, 15, "One two. Three\n"},
         {15, 19, "four"}},
        {19, QAccessible::CharBoundary, {18, 19, "r"}, {19, 19, ""}, {-1, -1, ""}},
        {-1, QAccessible::CharBoundary, {18, 19, "r"}, {19, 19, ""}, {-1, -1, ""}},
    };
    for (const Case& c : cases) {
        int start = 0;
        int end = 0;
        const QString before = text->textBeforeOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(std::tuple(start, end, before), c.before) << c.offset << " type " << c.type;
        EXPECT_EQ(At(c.offset, c.type), c.at) << c.offset << " type " << c.type;
        // start and end still hold the values of the call above, so a call that finds nothing has
        // to write -1 to both itself.
        const QString after = text->textAfterOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(std::tuple(start, end, after), c.after) << c.offset << " type " << c.type;
    }
}

TEST_F(AccessibleBox, LinesAreTheLinesOnScreen) {
    // Wrapped into several lines on screen, then a line break, then a short last line.
    const QString words = QStringLiteral("alpha beta gamma delta ").repeated(4);
    editable->insertText(0, words + QStringLiteral("\nlast"));
    int offset = 0;
    int lines = 0;
    while (offset < text->characterCount()) {
        const auto [start, end, line] = At(offset, QAccessible::LineBoundary);
        ASSERT_EQ(start, offset) << "lines tile the text";
        // Together with the check above this makes each pass move forward, so the loop ends.
        ASSERT_GT(end, start);
        // Every character of a line is drawn at the same height, the next line lower.
        for (int i = start; i < end; ++i) {
            EXPECT_EQ(text->characterRect(i).top(), text->characterRect(start).top()) << i;
        }
        if (end < text->characterCount()) {
            EXPECT_GT(text->characterRect(end).top(), text->characterRect(start).top());
        }
        offset = end;
        ++lines;
    }
    // The text has one line break, so without wrapping there would be just two lines.
    EXPECT_GT(lines, 3);
    EXPECT_EQ(std::get<2>(At(text->characterCount(), QAccessible::LineBoundary)),
              QStringLiteral("last"));
    int start = 0;
    int end = 0;
    // The words are 4 times 23 units, 92 in all; the break stands at 92 and the last line starts
    // at 93.
    const auto lastLine = static_cast<int>(words.size()) + 1;
    EXPECT_EQ(text->textBeforeOffset(lastLine, QAccessible::LineBoundary, &start, &end).back(),
              u'\n');
}

TEST_F(AccessibleBox, CharacterRectanglesAndPointsAgree) {
    editable->insertText(0, QStringLiteral("abc 中文\nxyz ").repeated(3));
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        if (character.width() == 0) {
            continue; // a line's end
        }
        // The point is moved left of the centre, into the character's left half, so that an answer
        // rounded to the nearest edge is still this character's offset and not the next.
        EXPECT_EQ(text->offsetAtPoint(character.center() - QPoint(character.width() / 4, 0)),
                  offset);
    }
    EXPECT_EQ(text->offsetAtPoint(box->mapToGlobal(QPoint(-5, -5))), -1);
}

TEST_F(AccessibleBox, ScrollingBringsTheSubstringIntoView) {
    editable->insertText(0, QStringLiteral("line\n").repeated(100));
    // Inserting leaves the caret at the end and may scroll there, so the view is put back to the
    // top first.
    box->SetTopLine(0);
    const auto visible = [&](int offset) {
        return box->contentsRect().contains(
            box->mapFromGlobal(text->characterRect(offset).center()));
    };
    // Each line is 5 units, so 250 starts the line with index 50. Were it already in view, the
    // scrolling below would prove nothing.
    ASSERT_FALSE(visible(250));
    // A line out of view is read as well as one in it.
    EXPECT_EQ(At(250, QAccessible::LineBoundary), std::tuple(250, 255, QStringLiteral("line\n")));
    text->scrollToSubstring(250, 254);
    EXPECT_TRUE(visible(250));
    text->scrollToSubstring(5, 9);
    EXPECT_TRUE(visible(5));
}

// A form with a label and a memo, where focusControl is the name of the control the label is tied
// to. Only "Memo" or "Label" names a control here.
TFormDescription LabelledMemo(std::string_view focusControl) {
    return {.Name = "Form",
            .Caption = "Form",
            .ClientWidth = 200,
            .ClientHeight = 200,
            .Font = {.Name = "宋体", .Height = -12},
            .Controls = {{.Kind = TControlKind::Label,
                          .Name = "Label",
                          .Bounds = {0, 0, 100, 20},
                          .Caption = "名字",
                          .FocusControl = focusControl},
                         {.Kind = TControlKind::Memo,
                          .Name = "Memo",
                          .Bounds = {0, 20, 100, 100},
                          .TabOrder = 0}}};
}

using LabelledBox = WithApplication;

TEST_F(LabelledBox, TakesItsNameFromTheLabel) {
    // This suite does not go through the SetUp of AccessibleBox, so the installation is done here,
    // again before the first query.
    MemoAccessibleText::Install();
    const TForm form(LabelledMemo("Memo"));
    QAccessibleInterface* memo =
        QAccessible::queryAccessibleInterface(WidgetOf(*form.FindControl("Memo")));
    QAccessibleInterface* label =
        QAccessible::queryAccessibleInterface(WidgetOf(*form.FindControl("Label")));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("名字"));
    const auto labels = memo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    // Comparing pointers is enough, as Qt returns the same interface for a widget each time it is
    // asked.
    EXPECT_EQ(labels.front().first, label);
}

TEST_F(LabelledBox, ANameThatNamesNoControlIsAnError) {
    // The error comes from the form's constructor, so no form with an unresolved name comes into
    // being.
    EXPECT_THROW(TForm form(LabelledMemo("Memo3")), std::logic_error);
}

} // namespace
