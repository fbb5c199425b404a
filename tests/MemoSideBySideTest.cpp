// The Linux edit box held to Qt's own QPlainTextEdit, action by action: the same script of keys,
// clicks, drags, wheel turns, pastes and input-method events is played on a MemoBox and on a
// QPlainTextEdit of the same size and font, and after every step both must agree on the text, the
// caret, the selection, the first line in view and what their accessible text interfaces answer.
// The scripts are a table of cases written by hand and random ones over mixed texts, seeded and
// run for a bounded time. What may differ on purpose is listed below, each with its reason.

#include "Application.h"
#include "SideBySide.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>

namespace {

using namespace SideBySide;

// The hand-written cases: each a finding in the box, played as Qt's box plays it, or with the
// result it must have where Qt's box differs on purpose.
std::vector<TScript> HandWritten() {
    // Each entry is a name, the starting text and the actions; empty braces for the text start
    // from an empty box. Many entries end by typing a letter, which brings out where the caret is
    // and whether something is selected. In the first, Ctrl+Backspace takes "text", the undo puts
    // it back with the caret at 14, and X must then make "keep this textX"; had the undo selected
    // the restored word, X would replace it.
    const auto ctrl = Qt::ControlModifier;
    // Or-ed with ctrl this gives Qt's modifier flags, and Key, Click and ClickAt accept either
    // form. The click after a double- or triple-click in several entries depends on it: without
    // shift it would set a new caret instead of extending the selection.
    const auto shift = Qt::ShiftModifier;
    // Click, DoubleClick, Drop and DragText name places by offset into the text, ClickAt,
    // DoubleClickAt and Drag by pixel. Offsets count QString's UTF-16 units, not visible
    // characters: in the double-click entry with the flags, the break is 0, the thumb with its
    // skin tone 1 to 4, the space 5, "abc" 6 to 8, the break 9 and the two flags 10 to 17, so 18
    // is right of the second flag. Editing a text here means counting its offsets again.
    return {
        {"undo leaves the caret after what it restores and selects nothing",
         u"keep this text"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Backspace, ctrl), Key(Qt::Key_Z, ctrl),
          Type(u"X"_qs)}},
        {"undo of typing over a selection brings the text back, nothing selected",
         u"one two three"_qs,
         {Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl | shift), Type(u"Z"_qs),
          Key(Qt::Key_Z, ctrl), Key(Qt::Key_Z, ctrl | shift)}},
        {"Backspace takes the last mark of a combining sequence",
         u"xe\u0301y"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Left), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace)}},
        {"a paragraph of Latin words and Hebrew ones wraps where Qt's does, widths added as it "
         "adds them, in fractions of a pixel",
         u"abc שלום עולם def "_qs.repeated(6),
         {Key(Qt::Key_Home, ctrl), Key(Qt::Key_End), Key(Qt::Key_Right), Key(Qt::Key_End),
          Key(Qt::Key_End, ctrl)}},
        {"Backspace takes Hangul jamo and Indic marks one at a time",
         u"\u1100\u1161\u11A8 नमस्ते"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Backspace), Key(Qt::Key_Backspace), Key(Qt::Key_Home),
          Key(Qt::Key_Right), Key(Qt::Key_Right), Key(Qt::Key_Backspace)}},
        {"undo of a run of Deletes leaves the caret after what it restores",
         u"abcdef"_qs,
         {Click(1), Key(Qt::Key_Delete), Key(Qt::Key_Delete), Key(Qt::Key_Z, ctrl),
          Key(Qt::Key_End), Key(Qt::Key_Backspace, ctrl), Key(Qt::Key_Home), Key(Qt::Key_Z, ctrl),
          Key(Qt::Key_Z, ctrl | shift)}},
        {"Return ends a run of typing",
         {},
         {Type(u"abc"_qs), Key(Qt::Key_Return), Type(u"def"_qs), Key(Qt::Key_Z, ctrl),
          Key(Qt::Key_Z, ctrl)}},
        {"typing where it left off continues its step after the caret went away and back",
         u"abc"_qs,
         {Key(Qt::Key_End), Type(u"de"_qs), Key(Qt::Key_Home), Key(Qt::Key_End), Type(u"f"_qs),
          Key(Qt::Key_Z, ctrl), Type(u"x"_qs)}},
        {"typing after an undone deletion continues the step before it",
         {},
         {Paste(u"ab"_qs), Key(Qt::Key_A, ctrl), Key(Qt::Key_Backspace), Key(Qt::Key_Z, ctrl),
          Type(u"c"_qs), Key(Qt::Key_Z, ctrl)}},
        {"but not where text was put in elsewhere since, even if undone",
         {},
         {Type(u"ab"_qs), Key(Qt::Key_Home), Type(u"x"_qs), Key(Qt::Key_Z, ctrl), Key(Qt::Key_End),
          Type(u"c"_qs), Key(Qt::Key_Z, ctrl)}},
        {"a screen reader's insertion where typing or a paste left off joins its step",
         {},
         {Paste(u"pp"_qs), AccessibleInsert(2, u"读"_qs), Type(u"1"_qs),
          AccessibleInsert(4, u"c"_qs), Key(Qt::Key_Left), Key(Qt::Key_Z, ctrl), Type(u"x"_qs)}},
        {"a screen reader's insertion elsewhere, and its deletions, are steps of their own",
         u"abcdef"_qs,
         {Click(3), Key(Qt::Key_Delete), AccessibleDelete(3, 4), AccessibleInsert(1, u"Q"_qs),
          Type(u"1"_qs), Key(Qt::Key_Z, ctrl), Key(Qt::Key_Z, ctrl), Type(u"x"_qs)}},
        {"a screen reader's edit leaves Up and the Page keys aiming where the caret was",
         u"xxxxxxxxxx\nab\nxxxxxxxxxx"_qs,
         {Key(Qt::Key_Down), Key(Qt::Key_End), AccessibleInsert(11, u"QQ"_qs), Key(Qt::Key_Up),
          Key(Qt::Key_Down), Key(Qt::Key_End), AccessibleDelete(11, 12), Key(Qt::Key_PageUp),
          Key(Qt::Key_Down), Key(Qt::Key_End), AccessibleInsert(11, u"Q"_qs), Key(Qt::Key_Down)}},
        {"a screen reader's edit below the view leaves the view where it is",
         QString(u"line\n"_qs).repeated(30),
         {Click(27), AccessibleInsert(140, u"读"_qs), AccessibleDelete(120, 122)}},
        {"each commit of an input method is a step of its own",
         {},
         {Compose(u"zhong"_qs), Commit(u"中文"_qs), Compose(u"ni"_qs), Commit(u"你好"_qs),
          Key(Qt::Key_Z, ctrl), Type(u"a"_qs), Commit(u"中"_qs), Type(u"b"_qs),
          Key(Qt::Key_Z, ctrl)}},
        {"an emoji after a paragraph of Devanagari is one character to the arrows and a screen "
         "reader",
         u"नमस्ते\n👍x\n"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Up), Key(Qt::Key_Right), Key(Qt::Key_Right),
          Key(Qt::Key_Left), Key(Qt::Key_Backspace)}},
        {"a double-click on an emoji, or right of one at a line's end, selects the emoji beside "
         "it, flags side by side too",
         u"\n👍🏽 abc\n🇨🇳🇺🇸\nabc"_qs,
         {DoubleClick(2), DoubleClick(18), DoubleClick(10), DoubleClick(5)}},
        {"a double-click on the spaces a line starts with selects nothing",
         u"  abc\n "_qs,
         {DoubleClick(0), DoubleClick(6)}},
        {"a double-click takes emoji with the letters right beside them as one word",
         u"\nab👍🏽cd x\n👨‍👩‍👧‍👦é x"_qs,
         {DoubleClick(1), DoubleClick(3), DoubleClick(20)}},
        {"a Shift+click after a double-click leaves the selection where no word is",
         u"abc def\n\nghi"_qs,
         {DoubleClick(1), Click(8, shift)}},
        {"a click back at a double-click's point soon after a click elsewhere selects the line",
         u"abc def\nghi jkl"_qs,
         {DoubleClick(1), Click(13), Click(1)}},
        {"a double-click within spaces takes the word before them, or nothing at a line's start",
         u"ab cd   48\n   ef\t  gh"_qs,
         {DoubleClick(6), DoubleClick(12), DoubleClick(17)}},
        {"a click or a drop on spaces hanging past the right edge goes after them",
         u"  \n각\nlongwordwithoutspaces 한국어 입력 abc def Hello world. 转换为十六进制 Hello world.   \nnext"_qs,
         {Click(76), Drop(78, u"X"_qs)}},
        {"a Shift+click after a double-click reaches the nearer edge of the word clicked",
         u"abc def ghi jkl"_qs,
         {DoubleClick(1), Click(9, shift)}},
        {"a Shift+click after a double-click below a text ending with a space changes nothing",
         u"abc def "_qs,
         {DoubleClick(5), ClickAt({10, 150}, shift)}},
        {"a Shift+click after a double-click on a paragraph's start or above the text changes "
         "nothing",
         u"abc def\nghi jkl"_qs,
         {DoubleClick(13), ClickAt({20, 1}, shift), Click(8, shift)}},
        {"a Shift+click after a double-click still extends by words once a drag of the selection "
         "went out of the box",
         u"abc def ghijklmn"_qs,
         {DoubleClick(9), DragText(14, -1), Click(1, shift)}},
        {"a Shift+click after a triple-click extends by paragraphs",
         u"abc def\nghi jkl\nmno"_qs,
         {TripleClick(1), Click(13, shift)}},
        {"a drag to the bottom edge within the box selects without scrolling",
         u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20"_qs,
         {Drag({5, 10}, {5, 188})}},
        {"scrolled, the text runs up to the frame without a margin above it",
         u"line\n"_qs.repeated(40),
         {Key(Qt::Key_End, ctrl), Drag({60, 100}, {5, 14})}},
        {"a click or a drop over the spaces a soft-wrapped line ends with goes before the last",
         u"转换为十六进制 ete   convert 123, 4.5 "_qs,
         {Click(11), Drop(12, u"x"_qs)}},
        {"a click or a drop on spaces hanging past the edge of a soft-wrapped line stays on it",
         u"abcdefghij abcdefghij abcd   next"_qs,
         {Click(27), Drop(28, u"X"_qs)}},
        {"a cut with nothing selected leaves where Up and Down aim",
         u"abcdefghij\nabc"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_Delete, shift), Key(Qt::Key_Up)}},
        {"after a drop Up aims from where a screen reader's edit moved the caret",
         u"中文"_qs,
         {Key(Qt::Key_End), Drop(2, u"两行\n文本"_qs), AccessibleInsert(5, u"读"_qs),
          Key(Qt::Key_Up)}},
        {"a double-click above the first line takes the word at the text's start",
         u"abc def "_qs,
         {DoubleClickAt({150, 0})}},
        {"a double-click below the text selects nothing",
         u"Hello world. "_qs,
         {DoubleClickAt({80, 150})}},
        {"a double-click on a line a paragraph separator ends selects nothing",
         u"\u2029\u2029\n\nabc"_qs,
         {ClickBelow(), Key(Qt::Key_Home, Qt::ControlModifier), Key(Qt::Key_Down), DoubleClick(1),
          TripleClick(4)}},
        {"a double-click on a line a line separator ends selects nothing, or the word before",
         u"\u2028abc \u2028def\u2028  \u2028\n  \u2028"_qs,
         {DoubleClick(0), DoubleClick(5), DoubleClick(9), DoubleClick(12), DoubleClick(16)}},
        {"a line separator and a paragraph separator break the line",
         u"ls:a\u2028b end\u2029next"_qs,
         {Key(Qt::Key_Down), Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_Up), Click(9),
          ClickBelow()}},
        {"Shift+Up on the first line selects to the start, from where Down aims next",
         u"abcdef\nabcdef"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Up, Qt::ShiftModifier), Key(Qt::Key_Down)}},
        {"an input method's event, even one composing nothing, has Up and Down aim anew",
         u"abcdef\nab\nabcdef"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Down), Compose({}), Key(Qt::Key_Down)}},
        {"an undo or redo with nothing to do has Up and Down aim anew and shows the caret",
         u"abcdef\nab\nabcdef\n"_qs + QString(u"x\n"_qs).repeated(20),
         {Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_Z, ctrl), Key(Qt::Key_Down),
          Key(Qt::Key_A, ctrl), Key(Qt::Key_Z, ctrl | shift)}},
        {"Backspace with nothing to delete still has Up and Down aim anew",
         u"\n\u00e9tude"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Up), Key(Qt::Key_Backspace), Key(Qt::Key_Down),
          Key(Qt::Key_End), Key(Qt::Key_Delete), Key(Qt::Key_Up)}},
        {"Up and Page Up to a line a line separator ends reach past the spaces before it",
         u"你好x y z \u2028读b 你好Z"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Up), Key(Qt::Key_End, ctrl), Key(Qt::Key_PageUp)}},
        {"right-to-left text: arrows go by the text's order",
         u"שלום עולם"_qs,
         {Key(Qt::Key_Home, ctrl), Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Right),
          Key(Qt::Key_Left, ctrl), Key(Qt::Key_Right, ctrl)}},
        {"what ends a wrapped line takes its direction from the text on both sides, as in Qt's "
         "paragraph",
         u"abc שלום עולם def "_qs.repeated(6) +
             u"\nשם עום 中文中中文，你好。转换为十六进制 读long"_qs,
         {Key(Qt::Key_Home, ctrl), Key(Qt::Key_Down), Key(Qt::Key_End), Key(Qt::Key_Down),
          Key(Qt::Key_Down), Key(Qt::Key_Up), Key(Qt::Key_End, ctrl), Key(Qt::Key_Up),
          Key(Qt::Key_Left), Key(Qt::Key_Up), Key(Qt::Key_Home), Key(Qt::Key_Up)}},
        {"a double-click leaves the view where the press before it put it",
         u"line\n"_qs.repeated(16) + u"end"_qs,
         {DoubleClickAt({20, 187}), DoubleClickAt({20, 187})}},
        {"Up or Down with nowhere to go still scrolls the caret into view",
         u"line\n"_qs.repeated(30),
         {Wheel(-1), Key(Qt::Key_Up), Key(Qt::Key_End, ctrl), Wheel(1), Key(Qt::Key_Down)}},
        {"a drag let go right of the box shows the caret's line whole",
         u"line\n"_qs.repeated(16) + u"end"_qs,
         {Drag({20, 30}, {168, 188})}},
        {"Arabic wraps where Qt wraps it",
         QString(u"بالعالم "_qs).repeated(8),
         {Key(Qt::Key_End), Key(Qt::Key_Left), Key(Qt::Key_End), Key(Qt::Key_Home),
          Key(Qt::Key_Right)}},
        {"a click on the right half of a wrapped line's last ideograph goes to its end, and one "
         "right of a line's trailing space before the space",
         u"48 65 6C 6C 6F longwordwithoutspaces 转换为十六进制 été"_qs,
         {ClickAt({155, 19}), ClickAt({133, 19})}},
        {"Down to a line a word is cut at stops before its last character",
         u"中8 65 6C 6C 6。pasted你好F longwordwithoutspaces  读abc def \n"_qs,
         {Click(22), Key(Qt::Key_Down, Qt::ShiftModifier)}},
        {"Korean wraps at spaces and punctuation, as Latin text does",
         QString(u"한국어입력x,가1 입력abc한국 \u1100\u1161\u11A8a "_qs).repeated(5),
         {Key(Qt::Key_Down), Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_End)}},
        {"emoji sequences wrap where Qt wraps them",
         QString(u"👨‍👩‍👧‍👦🇨🇳"_qs).repeated(12),
         {Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_End)}},
        {"a click while composing moves the caret and the composition with it",
         u"abcdef"_qs,
         {Click(1), Compose(u"zhongwen"_qs), ClickBelow(), Commit(u"中文"_qs), Compose(u"ni"_qs),
          Click(2), Commit(u"你"_qs)}},
        {"Up and Down keep no column from before a horizontal move",
         u"abcdefghij\nabcdefghij\nabcdefghij"_qs,
         {Key(Qt::Key_Down), Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_Up), Click(3),
          Key(Qt::Key_Down)}},
        {"Page Down and Up scroll a whole page and keep the caret's row",
         QString(u"line\n"_qs).repeated(80),
         {Key(Qt::Key_PageDown), Key(Qt::Key_PageDown), Key(Qt::Key_Down), Key(Qt::Key_PageUp),
          Key(Qt::Key_PageDown, shift), Key(Qt::Key_End, ctrl), Key(Qt::Key_PageUp)}},
        {"Shift+wheel and Ctrl+wheel scroll a page a turn, however far the wheel turned, the "
         "caret staying",
         QString(u"line\n"_qs).repeated(80),
         {Wheel(-1, shift), Wheel(-1, ctrl), Wheel(-3, shift), Wheel(1, ctrl), Wheel(-1),
          Wheel(2, shift), Wheel(1, ctrl | shift), Key(Qt::Key_End, ctrl), Wheel(-1, ctrl)}},
        {"a Page key with the caret out of view pages from where it comes into view",
         QString(u"line\n"_qs).repeated(20),
         {Key(Qt::Key_A, ctrl), Key(Qt::Key_PageUp, shift), Key(Qt::Key_Home, ctrl), Wheel(-1),
          Wheel(-1), Key(Qt::Key_PageDown)}},
        {"a run of Page keys keeps the row the caret had when it began, past the text's start too",
         QString(u"line\n"_qs).repeated(30),
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_PageUp), Wheel(1), Key(Qt::Key_PageUp),
          Key(Qt::Key_PageUp), Key(Qt::Key_PageDown)}},
        {"typing ends a run of Page keys, even where Backspace takes the caret back",
         QString(u"line\n"_qs).repeated(30),
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_PageUp), Key(Qt::Key_PageUp), Key(Qt::Key_PageUp),
          Type(u"a"_qs), Key(Qt::Key_Backspace), Key(Qt::Key_PageDown)}},
        {"End on a soft-wrapped line stops before the space that ends it",
         QString(u"word "_qs).repeated(20),
         {Key(Qt::Key_End), Type(u"X"_qs), Key(Qt::Key_Down), Key(Qt::Key_End, shift),
          Key(Qt::Key_Home), Key(Qt::Key_End)}},
        {"Ctrl+Right at a line's end stops at the next line's start",
         u"abc\ndef ghi"_qs,
         {Key(Qt::Key_End), Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl),
          Key(Qt::Key_Right, ctrl)}},
        {"a click below the last line puts the caret at the text's end",
         u"short\ntext"_qs,
         {ClickBelow(), Key(Qt::Key_Home, ctrl), ClickBelow()}},
        {"Ctrl+Up and Ctrl+Down neither scroll nor move the caret",
         QString(u"row\n"_qs).repeated(60),
         {Key(Qt::Key_Down, ctrl), Key(Qt::Key_Down, ctrl), Key(Qt::Key_Up, ctrl)}},
        {"triple-click selects the line with its line break",
         u"one two\nthree four\nfive"_qs,
         {TripleClick(10), Type(u"X"_qs)}},
        {"a triple-click dragged to the next line's start keeps its line alone",
         u"ab\ncd\nef"_qs,
         {DoubleClickAt({4, 8}), Drag({4, 8}, {1, 21})}},
        {"Shift+click after a double-click extends by words",
         u"alpha beta gamma delta"_qs,
         {DoubleClick(7), Click(14, shift)}},
        {"a double-click on a space selects the word before it",
         u"alpha beta gamma"_qs,
         {DoubleClick(5), DoubleClick(10)}},
        {"Ctrl+Left and Ctrl+Right stop at punctuation, and at a paragraph's ends",
         u"Hello world. \nconvert 123, 4.5 it's (a)--b\u2028c\n  next\u2029e\u00A0f"_qs,
         {Key(Qt::Key_End, ctrl),           Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl),          Key(Qt::Key_Home, ctrl),
          Key(Qt::Key_Right, ctrl),         Key(Qt::Key_Right, ctrl),
          Key(Qt::Key_Right, ctrl),         Key(Qt::Key_Right, ctrl),
          Key(Qt::Key_Right, ctrl | shift), Key(Qt::Key_Right, ctrl | shift),
          Key(Qt::Key_Left, ctrl | shift)}},
        {"Ctrl+Backspace and Ctrl+Delete take a run of punctuation or a word with its spaces",
         u"a.b, (c) d_e 4.5 x\u20ACy  z."_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Backspace, ctrl), Key(Qt::Key_Backspace, ctrl),
          Key(Qt::Key_Backspace, ctrl), Key(Qt::Key_Home, ctrl), Key(Qt::Key_Delete, ctrl),
          Key(Qt::Key_Delete, ctrl), Key(Qt::Key_Delete, ctrl), Key(Qt::Key_Delete, ctrl),
          Key(Qt::Key_Z, ctrl), Key(Qt::Key_Delete, ctrl)}},
        {"word moves pass an emoji joined to a word",
         u"a 👍🏽 b👍c 1\uFE0F\u20E3."_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Left, ctrl), Key(Qt::Key_Left, ctrl),
          Key(Qt::Key_Left, ctrl), Key(Qt::Key_Left, ctrl), Key(Qt::Key_Right, ctrl),
          Key(Qt::Key_Right, ctrl), Key(Qt::Key_Backspace, ctrl)}},
        {"typing right after a paste joins it in one step to undo",
         u"abc"_qs,
         {Paste(u"pasted"_qs), Type(u"t"_qs), Key(Qt::Key_Z, ctrl), Type(u"u"_qs),
          Paste(u"two\nlines"_qs), Key(Qt::Key_Z, ctrl)}},
        {"a click on the selection puts the caret there once let go",
         u"alpha beta gamma delta"_qs,
         {Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl | shift), Click(8), Click(13, shift),
          Click(12)}},
        {"a drag of the selection moves it, one step to undo that typing after it joins",
         u"alpha beta gamma delta"_qs,
         {Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl | shift), DragText(8, 17),
          Type(u"X"_qs), Key(Qt::Key_Z, ctrl), Key(Qt::Key_Z, ctrl | shift), Key(Qt::Key_Left),
          Key(Qt::Key_Left, shift), DragText(17, 22)}},
        {"a drag of the selection with Ctrl held copies it, onto itself too",
         u"alpha beta\ngamma delta"_qs,
         {Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl | shift), DragText(7, 0, ctrl),
          Key(Qt::Key_Z, ctrl), Key(Qt::Key_Right, ctrl | shift), DragText(8, 9, ctrl),
          Key(Qt::Key_Z, ctrl), Key(Qt::Key_End, ctrl | shift), DragText(20, 3, ctrl)}},
        {"a drag of the selection back, or onto itself, leaves the caret after it",
         u"alpha beta gamma\ndelta"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Left, ctrl | shift), DragText(20, 6), Type(u"X"_qs),
          Key(Qt::Key_Left, shift), Key(Qt::Key_Left, ctrl | shift), DragText(8, 7),
          DragText(8, 20)}},
        {"text dropped from another program goes in at the drop, a step of its own",
         u"alpha beta gamma"_qs,
         {Drop(3, u"XY"_qs), Type(u"t"_qs), Key(Qt::Key_Z, ctrl), Key(Qt::Key_Right, ctrl),
          Key(Qt::Key_Right, ctrl | shift), Drop(8, u"one\r\ntwo"_qs), Key(Qt::Key_Z, ctrl),
          Drop(16, u"\u0301x"_qs, ctrl), Key(Qt::Key_Z, ctrl), Key(Qt::Key_Z, ctrl | shift)}},
        {"Ctrl+Backspace at a line's start takes only the line break",
         u"abc def\nghi"_qs,
         {Key(Qt::Key_Down), Key(Qt::Key_Home), Key(Qt::Key_Backspace, ctrl)}},
        {"a screen reader's edit keeps the user's caret, shifted by the edit",
         u"abcdef"_qs,
         {Click(3), AccessibleInsert(1, u"QQ"_qs), AccessibleDelete(0, 1),
          AccessibleInsert(6, u"tail"_qs)}},
        {"the caret's offset is where it is drawn after End on a soft-wrapped line",
         u"这是第一行的很长的中文文本，到这里！ English words on the second line here"_qs,
         {Key(Qt::Key_Home, ctrl), Key(Qt::Key_End), Key(Qt::Key_Down), Key(Qt::Key_Down)}},
    };
}

// The cases of Chinese words, where the box goes by a dictionary and Qt's box does not: their
// results are the box's own, written out: the text, the selection, and the word a screen reader
// reads at the caret.
struct TWordCase {
    // The fields are filled by position in the table, so their order here is the order of the
    // values there. The name also serves as the script's name and as the message of each failed
    // check.
    const char* name;
    // The text the box holds before the first action. The caret starts at 0, which the Ctrl+Right
    // case relies on, having no Ctrl+Home of its own.
    QString text;
    // Played in order on the box alone; the state is looked at once, after the last of them, so a
    // wrong step in between shows only if it changes the end.
    std::vector<TAction> actions;
    // The whole text after the last action. Cases that only move or select repeat the starting
    // text, so that an accidental edit fails them too.
    QString result;
    // Offsets in UTF-16 units, the end not included; equal ones mean a bare caret. They are
    // compared with the lower and the higher of caret and anchor, so a case does not say at which
    // end of the selection the caret stands.
    qsizetype selectionStart, selectionEnd;
    // The word at the caret, not the selected one. After the double-click that selects 3 to 5 the
    // caret is at 5, so the word expected is the next one, 进制, and not the selected 十六.
    QString word;
};

// These stay out of the table above because that one is played on both boxes and must agree, while
// here the two part ways by design. A new case needs its outcome worked out by hand, from the
// words the dictionary gives.
std::vector<TWordCase> ChineseWordCases() {
    // The double-click case needs no key at all; the others reach their words with Ctrl held.
    const auto ctrl = Qt::ControlModifier;
    // The long word divides as 转换, 为, 十六, 进制, with edges at 0, 2, 3, 5 and 7. Three Ctrl+Right
    // from 0 stop at 2, 3 and 5; two Ctrl+Left from 7 stop at 5 and 3; a double-click at 4 falls
    // in 3 to 5. In the Latin case the first Ctrl+Backspace takes "def" and the second 中文 with its
    // space, leaving the caret at 4, the text's end, where the word read is the space before it.
    return {
        {"Ctrl+Delete takes one Chinese word",
         u"转换为十六进制 和 文本。再见 abc"_qs,
         {Key(Qt::Key_Home, ctrl), Key(Qt::Key_Delete, ctrl)},
         u"为十六进制 和 文本。再见 abc"_qs,
         0,
         0,
         u"为"_qs},
        {"Ctrl+Backspace twice after a Chinese word and a Latin one",
         u"abc 中文 def"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Backspace, ctrl), Key(Qt::Key_Backspace, ctrl)},
         u"abc "_qs,
         4,
         4,
         u" "_qs},
        {"Ctrl+Right stops at each Chinese word",
         u"转换为十六进制 和 文本。"_qs,
         {Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl), Key(Qt::Key_Right, ctrl)},
         u"转换为十六进制 和 文本。"_qs,
         5,
         5,
         u"进制"_qs},
        {"Ctrl+Left goes back by Chinese words",
         u"转换为十六进制"_qs,
         {Key(Qt::Key_End, ctrl), Key(Qt::Key_Left, ctrl), Key(Qt::Key_Left, ctrl)},
         u"转换为十六进制"_qs,
         3,
         3,
         u"十六"_qs},
        {"a double-click selects a Chinese word",
         u"转换为十六进制"_qs,
         {DoubleClick(4)},
         u"转换为十六进制"_qs,
         3,
         5,
         u"进制"_qs},
    };
}

// One pair of boxes serves the whole suite. GoogleTest makes a new fixture object for each test,
// so what must outlive a single test is static, and a test gets its starting state by playing a
// script with a text of its own rather than from a fresh pair.
class AgainstQtsBox : public testing::Test {
protected:
    // Runs once, before the suite's first test.
    static void SetUpTestSuite() {
        // Qt wants its application object in place before a widget is created, so this has to come
        // before the boxes.
        Application->Initialize();
        // Owned by the suite through a plain pointer and freed in TearDownTestSuite, which sets
        // the moment of destruction exactly; a static object would live on until the program ends,
        // after the application is gone.
        boxes = new TBoxes;
    }
    // Runs once, after the suite's last test, and undoes the setup in reverse order.
    static void TearDownTestSuite() {
        // The boxes go first: widgets must not outlive the application they were made under.
        delete boxes;
        // From here on no test may touch the boxes; the pointer still holds its old value.
        Application->Shutdown();
    }

    // Static because the suite's setup and teardown are static functions and have no fixture
    // object to keep it in.
    static TBoxes* boxes;
};

// Null until SetUpTestSuite runs, so nothing may use it while static objects are being built.
TBoxes* AgainstQtsBox::boxes = nullptr;

// A disagreement in one script does not stop the others, so a single run shows all the entries
// that differ.
TEST_F(AgainstQtsBox, HandWrittenCasesPlayAsInQtsBox) {
    // The loop keeps the returned table alive until it ends, so holding a script by reference is
    // fine.
    for (const TScript& script : HandWritten()) {
        // Play runs the script on both boxes and compares them along the way; what it returns says
        // whether they agreed and, if not, describes where.
        const TOutcome outcome = boxes->Play(script);
        // The report is printed only on failure, and it is the only message here, since the test
        // does not add the script's name itself.
        EXPECT_TRUE(outcome.Agreed) << outcome.Report;
    }
}

// Only our box is played and its final state is held to the written values. Qt's box would stop at
// other places inside a run of ideographs, so comparing with it would fail where the box is right.
TEST_F(AgainstQtsBox, ChineseWordsGoByTheDictionary) {
    // Each field is checked on its own with the case's name, so one run tells whether the text,
    // the selection or the word went wrong.
    for (const TWordCase& c : ChineseWordCases()) {
        // The braces build a script from the first three fields; the expected values stay behind
        // for the checks below.
        boxes->PlayOnOursOnly({c.name, c.text, c.actions});
        // Kept in a local because the pointer taken from it further down must stay valid through
        // the last check.
        const TState state = boxes->OurState();
        EXPECT_EQ(state.Text, c.result) << c.name;
        // The smaller offset is the selection's start whichever way it was made: a selection made
        // backwards has its caret at the lower end.
        EXPECT_EQ(std::min(state.Caret, state.Anchor), c.selectionStart) << c.name;
        // With nothing selected caret and anchor are equal, so both checks come down to the
        // caret's place.
        EXPECT_EQ(std::max(state.Caret, state.Anchor), c.selectionEnd) << c.name;
        // A pair of offsets, start and end, of the word at the caret. It points into the local
        // state and owns nothing.
        const int* word = state.Segments[1];
        // The second argument of mid is a length, hence the subtraction: a pair of 5 and 7 reads
        // the two units from 5, 进制. Comparing the words themselves makes a failure readable, where
        // offsets would not be.
        EXPECT_EQ(state.Text.mid(word[0], word[1] - word[0]), c.word) << c.name;
    }
}

// Up and Down keep the column where the caret is drawn in a right-to-left paragraph whose lines
// wrap at a space (see "right-to-left wraps"): each line here begins with the same letters, so
// the caret goes straight down, three letters into each.
TEST_F(AgainstQtsBox, UpAndDownKeepTheirColumnInARightToLeftParagraph) {
    // The box is played alone here and its carets are compared with written offsets.
    const auto ctrl = Qt::ControlModifier;
    // In right-to-left text Left goes forward through the text, so three of them after Ctrl+Home
    // put the caret at 3. The case with no further keys checks this start, without which the other
    // expectations would mean nothing.
    const std::vector<TAction> toTheThirdLetter = {Key(Qt::Key_Home, ctrl), Key(Qt::Key_Left),
                                                   Key(Qt::Key_Left), Key(Qt::Key_Left)};
    // A case is what follows that common start, with the caret it must end at.
    struct Case {
        // Only the keys after the start; the loop puts the common ones in front.
        std::vector<TAction> then;
        // An offset into the whole text, not into the line.
        qsizetype caret;
    };
    // The text is ten units repeated, and the expected carets of neighbouring lines are 25 apart:
    // 3, 28, 53. Down twice and Up once must return to 28, and a Page Down followed by Page Up to
    // 3, so a column that drifted on the way would show.
    const std::vector<Case> cases = {
        {{}, 3},
        {{Key(Qt::Key_Down)}, 28},
        {{Key(Qt::Key_Down), Key(Qt::Key_Down)}, 53},
        {{Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_Up)}, 28},
        {{Key(Qt::Key_PageDown), Key(Qt::Key_PageUp)}, 3},
    };
    // Each case plays from Ctrl+Home, so a caret gone wrong in one does not carry over to the
    // next.
    for (const Case& c : cases) {
        // A copy, as the common start is needed unchanged by the cases after this one.
        std::vector<TAction> actions = toTheThirdLetter;
        // Appended after the start, because a vertical key takes its column from where the three
        // Lefts left the caret.
        actions.insert(actions.end(), c.then.begin(), c.then.end());
        // The whole script is played anew, with the text long enough, at 120 units, to have the
        // third line that the caret at 53 needs.
        boxes->PlayOnOursOnly(
            {"a right-to-left paragraph", u"שלום עולם "_qs.repeated(12), actions});
        // The message counts only the keys after the start. Two cases share the count of 2, the
        // double Down and the Page pair; their expected carets, 53 and 3, tell them apart.
        EXPECT_EQ(boxes->OurState().Caret, c.caret) << c.then.size() << " keys on";
    }
}

// A drag held still below the box scrolls it on the faster the farther the pointer is, as Qt's
// box does: within half to twice as many lines as Qt's in the same time, at each distance.
TEST_F(AgainstQtsBox, ADragHeldBelowScrollsFasterTheFartherAsQtsBoxDoes) {
    // The test depends on a pointer resting outside the widget, so it is skipped where there is
    // none rather than reported as passed.
    if (QGuiApplication::platformName() == u"offscreen"_qs) {
        GTEST_SKIP() << "the offscreen platform has no pointer to hold there";
    }
    // Long enough that the scrolling does not run into the text's end: there the farther distances
    // would give equal counts, and the check that each is greater than the one before would fail.
    const QString text = u"line\n"_qs.repeated(3000);
    // Starting from 0 makes the first distance prove something too: the box must scroll at least
    // one line there.
    qsizetype nearer = 0;
    // The distances must rise, since each count is compared with that of the distance before.
    for (const int distance : {5, 20, 60}) {
        // The y is the box's height plus the distance, which puts the point below the box. Text,
        // point and time are the same for both boxes, so the two counts can be compared directly.
        const auto [ours, qts] =
            boxes->ScrolledWhileHeld(text, {20, boxes->Height() + distance}, 500);
        // A wide band, because both counts depend on timers and so on how busy the machine is.
        // With 10 lines scrolled by Qt's box, 5 to 20 are accepted.
        EXPECT_LE(ours, 2 * qts) << distance << " pixels below";
        // Multiplying our count instead of halving Qt's keeps whole numbers exact: for 11 lines of
        // Qt's, 6 is the least accepted, where 11 / 2 would let 5 pass.
        EXPECT_GE(2 * ours, qts) << distance << " pixels below";
        // The band alone would accept a constant speed if it happened to fit; this asks for a
        // strict rise. It also fails when neither box scrolls, a case in which both checks above
        // hold with zeros.
        EXPECT_GT(ours, nearer) << distance << " pixels below";
        // Carries this count to the next distance.
        nearer = ours;
    }
}

// A move of text back is undone and redone whole, as one edit over what it changed (see "undo
// after a drag back"): the text as it was, and as the move left it.
TEST_F(AgainstQtsBox, AMoveBackIsUndoneAndRedoneWhole) {
    // Without a real drag the text would never move and there would be nothing to undo.
    if (QGuiApplication::platformName() == u"offscreen"_qs) {
        GTEST_SKIP() << "the offscreen platform ends every drag at once";
    }
    // 16 units long, with "gamma" at 11 to 16.
    const QString start = u"alpha beta gamma"_qs;
    // Ctrl+End puts the caret at 16, Ctrl+Shift+Left selects back to 11, and the drag starts at
    // 13. That start has to lie within the selection: from outside it the same gesture would
    // select text instead of moving it. The drop at 0 lies before the source, which makes this a
    // move back.
    const std::vector<TAction> move = {Key(Qt::Key_End, Qt::ControlModifier),
                                       Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier),
                                       DragText(13, 0)};
    // Played on both boxes, so the moved text is first confirmed by Qt's and need not be written
    // out here.
    const TOutcome outcome = boxes->Play({"a move back", start, move});
    // Ends the test on failure, since the text the redo is held to is taken from this very run.
    ASSERT_TRUE(outcome.Agreed) << outcome.Report;
    // Kept now, because the scripts played below replace the box's state.
    const QString moved = boxes->OurState().Text;
    // Guards against an empty pass: if the drag changed nothing, the start and the moved text
    // would be one and the same, and the checks below would hold whatever undo did.
    ASSERT_NE(moved, start);
    // Each further script repeats the move from the start, instead of going on from where the last
    // one ended.
    std::vector<TAction> undo = move;
    // One Ctrl+Z only: the removal and the insertion have to come back together, and a move
    // recorded as two steps would leave the text half restored.
    undo.push_back(Key(Qt::Key_Z, Qt::ControlModifier));
    // Ours alone, as undo after such a move is one of the places where the boxes differ on
    // purpose.
    boxes->PlayOnOursOnly({"a move back undone", start, undo});
    // Compares the text and not the caret or the selection.
    EXPECT_EQ(boxes->OurState().Text, start);
    // Added to the same list, which now reads move, undo, redo; a redo needs the undo right before
    // it, as an edit in between would leave nothing to redo.
    undo.push_back(Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    // The whole sequence is played again from the start text.
    boxes->PlayOnOursOnly({"a move back undone and redone", start, undo});
    // Held to the text on which both boxes agreed after the move.
    EXPECT_EQ(boxes->OurState().Text, moved);
}

// Random scripts over mixed texts. By default the scripts of seeds 1 to 30, or as many of them
// as 3 seconds allow; ZORVANE_SIDE_BY_SIDE_SECONDS sets a longer run with no bound on the seeds,
// and ZORVANE_SIDE_BY_SIDE_SEED where it starts (alone, the one script of that seed). A failure
// names the seed of its script, which plays it again.
TEST_F(AgainstQtsBox, RandomScriptsPlayAsInQtsBox) {
    // Keeps the default run short and the same each time, so far as the time allows.
    constexpr quint32 kDefaultScripts = 30;
    // Null when the variable is not set. Being set, whatever its value, also lifts the bound on
    // the seeds below.
    const char* secondsSetting = std::getenv("ZORVANE_SIDE_BY_SIDE_SECONDS");
    // Also null when unset; the two settings are independent and may be given together.
    const char* seedSetting = std::getenv("ZORVANE_SIDE_BY_SIDE_SEED");
    // atof gives 0 for text that is no number, and the lower limit put on the deadline takes care
    // of that.
    const double seconds = secondsSetting != nullptr ? std::atof(secondsSetting) : 3.0;
    // Read as decimal; text that is no number gives seed 0.
    const quint32 firstSeed =
        seedSetting != nullptr ? static_cast<quint32>(std::strtoul(seedSetting, nullptr, 10)) : 1;
    // With the seconds set, the seeds run on until time is up, from the given seed if there is
    // one. With only the seed set, first and last are equal and one script plays. With neither, 1
    // + 30 - 1 gives 30 as the last.
    const quint32 lastSeed = secondsSetting != nullptr ? std::numeric_limits<quint32>::max()
                             : seedSetting != nullptr  ? firstSeed
                                                       : firstSeed + kDefaultScripts - 1;
    // The steady clock does not jump when the system's time is changed, which could otherwise cut
    // a run short or stretch it. A setting of zero, below zero or unreadable becomes a tenth of a
    // second.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(seconds, 0.1));
    // Counted for the closing line, as time may end the run before the last seed.
    std::size_t scripts = 0;
    // The sum of the actions played, which says more about coverage than the number of scripts
    // when their lengths differ.
    std::size_t actions = 0;
    // The first seed plays whatever the clock says, so a test given a single seed cannot pass
    // without having played it. The time is looked at only between scripts: one that has begun is
    // played to its end, and a run can go somewhat past its limit.
    for (quint32 seed = firstSeed;
         seed <= lastSeed && (seed == firstSeed || std::chrono::steady_clock::now() < deadline);
         ++seed) {
        // The text and the actions are both made from the seed, so the number is enough to bring a
        // script back. The actions take the boxes as well, so the boxes' setup has a part in what
        // a seed yields.
        const TOutcome outcome = boxes->PlayRandom("random " + std::to_string(seed),
                                                   RandomText(seed), RandomActions(seed, *boxes));
        // Only scripts that came back from play are counted, the present one included.
        ++scripts;
        // Adds what was really played, as reported by the run.
        actions += outcome.Played;
        // Unlike the written cases, the run ends at the first disagreement: one seed to play again
        // is enough, and a long run would otherwise fill the output with reports of the same
        // cause.
        ASSERT_TRUE(outcome.Agreed) << "seed " << seed << "\n" << outcome.Report;
    }
    // Reached only when all the scripts agreed, since a failed ASSERT leaves the test. It shows
    // how much a passing run covered, which on a slow machine can be far less than 30 scripts.
    std::cout << "side by side: " << scripts << " random scripts from seed " << firstSeed << ", "
              << actions << " actions, all alike\n";
}

} // namespace
