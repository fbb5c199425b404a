// The line-breaking rules the Linux edit box wraps by: Unicode's, through ICU, with a table for
// runs of plain ASCII that gives the same breaks, and the wrap by them after any edits.

#include "editor/UnicodeLineBreaks.h"

#include "editor/GapText.h"
#include "editor/ScreenLines.h"
#include "editor/TextRules.h"
#include "editor/Utf16.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

// A run of count emoji side by side, long enough for the breaks between them to come from the run.
std::u16string EmojiRun(std::size_t count) {
    std::u16string run;
    for (std::size_t i = 0; i < count; ++i) {
        run += u"\U0001F600";
    }
    return run;
}

std::string Utf8(std::u16string_view text) {
    std::string utf8;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(utf8);
    return utf8;
}

TEST(UnicodeLineBreaks, FollowTheUnicodeRules) {
    struct Case {
        std::u16string text;
        std::vector<std::size_t> breaks; // before the text's end
    };
    const std::vector<Case> cases = {
        {u"中文。中文，字符", {1, 3, 4, 6, 7}}, // between ideographs, not before "。" or "，"
        {u"中（文）中", {1, 4}},                // not after an opening or before a closing bracket
        {u"ab cd  ef", {3, 7}},                 // after a run of spaces, not inside it
        {u"well-known x-ray", {5, 11, 13}},     // after hyphens
        {u"a\nb", {2}},                         // after a line break
        {u"中文e\u0301字", {1, 2, 4}},          // not before an accent
        {u"\U0001F600\U0001F600", {2}},         // not inside a surrogate pair
    };
    const TUnicodeLineBreaks rules;
    for (const Case& c : cases) {
        std::vector<std::size_t> breaks;
        rules.Find(c.text, breaks);
        ASSERT_FALSE(breaks.empty());
        EXPECT_EQ(breaks.back(), c.text.size()) << Utf8(c.text);
        breaks.pop_back();
        EXPECT_EQ(breaks, c.breaks) << Utf8(c.text);
    }
}

// Random text of mostly plain ASCII words and numbers, with every other ASCII character and some
// beyond ASCII in between: the table for plain runs gives the very breaks the rules give.
TEST(UnicodeLineBreaks, PlainRunsBreakAsTheRulesSay) {
    static const std::u16string kOthers[] = {
        u"\n",
        u"\t",
        u"\u00A0",
        u"\u200B",
        u"\u0301",
        u"中",
        u"，",
        u"。",
        u"（",
        u"）",
        u"\u05D0",
        u"\u0E01",
        u"\u2014",
        u"\u00AB",
        u"\u00BB",
        u"€",
        u"\U0001F600",
        u"\u200D",
        u"\u3000",
        u"é",
        u"\U0001F1E8\U0001F1F3",
        u"中文字符",
        u"😀😀😀",
        std::u16string(70, u'中'),
        EmojiRun(70),
        u"\U0001F44D\U0001F3FD",
        u"\uFE0F",
        u"」",
        u"\U00020000\U00020001\u4E00",
    };
    std::mt19937 random(1221);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const TUnicodeLineBreaks table;
    for (int round = 0; round < 30000 && !HasFailure(); ++round) {
        std::u16string text;
        const int length = round < 29990 ? pick(24) : 20000;
        // Some texts stay plain, some have ASCII punctuation, the rest anything.
        const int kinds = round % 3 == 0 ? 4 : round % 3 == 1 ? 5 : 6;
        while (static_cast<int>(text.size()) < length) {
            switch (pick(kinds)) {
            case 0:
                text += static_cast<char16_t>((pick(2) != 0 ? u'a' : u'A') + pick(26));
                break;
            case 1:
                text += static_cast<char16_t>(u'0' + pick(10));
                break;
            case 2:
                text += u' ';
                break;
            case 3:
                text += u".,:;"[pick(4)];
                break;
            case 4:
                text += static_cast<char16_t>(0x21 + pick(0x5E));
                break;
            default:
                text += kOthers[pick(std::size(kOthers))];
                break;
            }
        }
        std::vector<std::size_t> byTable;
        std::vector<std::size_t> byRules;
        table.Find(text, byTable);
        UnicodeLineBreaks::FindByRules(text, byRules);
        EXPECT_EQ(byTable, byRules) << '"' << Utf8(text) << '"';
    }
}

TEST(UnicodeLineBreaks, KeepPunctuationOffTheStartOfALine) {
    const TCharacterWidths widths([](char32_t c) { return c < 0x80 ? 6 : 12; });
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {u"中文字符，翻译", 48, {0, 3}}, // "符" goes down with "，"
        {u"中文。", 24, {0, 1}},
        {u"ab cd", 24, {0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapLines(c.text, c.width, widths, TUnicodeLineBreaks()), c.starts)
            << Utf8(c.text);
    }
}

// 6 pixels a character, 12 for the wide ones, none for marks and joiners.
int TestWidth(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    if (type == U_NON_SPACING_MARK || type == U_FORMAT_CHAR) {
        return 0;
    }
    return c >= 0x2E80 ? 12 : 6;
}

// Line starts that split a character as the user sees it, or nothing.
std::string StartsInsideCharacters(std::u16string_view text,
                                   const std::vector<std::size_t>& starts) {
    std::string inside;
    for (const std::size_t start : starts) {
        if (!TextRules::IsGraphemeBoundary(text, start)) {
            inside += std::to_string(start) + " ";
        }
    }
    return inside;
}

// Wrapping anew after edits, all at once or a little at a time, gives the lines of a full wrap,
// with the Unicode rules: their state runs a long way through numbers and
// their punctuation, across line breaks, and through runs of flags, which pair up from the
// run's start. No line starts inside a character as the user sees it, not even where the rules
// would break before a mark that follows a space. The text is longer than what the break
// finder is shown at once, and is read from a store with a gap where it was last edited (or
// anywhere), as the box holds it.
TEST(UnicodeLineBreaks, WrappingAnewAgreesWithAFullWrapAndKeepsCharactersWhole) {
    const std::u16string pieces[] = {u"a",
                                     u"bc",
                                     u"defgh",
                                     u" ",
                                     u"  ",
                                     u"中文",
                                     u"。",
                                     u"-",
                                     u"\n",
                                     u"\t",
                                     u"5F",
                                     u"30 ",
                                     u"1",
                                     u"2.5",
                                     u"(",
                                     u")",
                                     u"/",
                                     u"%",
                                     u"$",
                                     u"e\u0301",
                                     u"\U0001F1E8\U0001F1F3",
                                     u"\U0001F1E6",
                                     u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                     u"\u2060",
                                     u"x-ray ",
                                     u"\U0001F44D\U0001F3FD"};
    const TCharacterWidths widths(TestWidth);
    const TUnicodeLineBreaks rules;
    std::mt19937 random(1221);
    const auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    for (const int width : {40, 100}) {
        std::u16string text;
        while (text.size() < 12000) {
            text += piece();
        }
        TScreenLines lines{WrapLines(text, width, widths, rules)};
        ASSERT_EQ(StartsInsideCharacters(text, lines.Starts.ToVector()), "");
        TGapText store;
        store.Assign(text);
        for (int edit = 0; edit < 150; ++edit) {
            std::size_t from = random() % 2 == 0 ? lines.Starts[random() % lines.Starts.size()]
                                                 : random() % (text.size() + 1);
            from = TextRules::GraphemeStart(text, from);
            std::size_t removed = std::min<std::size_t>(random() % 4, text.size() - from);
            if (Utf16::SplitsPair(text, from + removed)) {
                ++removed;
            }
            std::u16string inserted;
            for (std::size_t count = random() % 3; count > 0; --count) {
                inserted += piece();
            }
            text.replace(from, removed, inserted);
            store.Replace(from, removed, inserted);
            if (random() % 4 == 0) {
                store.Replace(random() % (text.size() + 1), 0, {}); // the gap anywhere
            }
            RewrapLines(store.View(), width, widths, rules, lines, from, removed, inserted.size(),
                        random() % 3 == 0 ? 3 : kUpToDate);
            if (random() % 4 == 0) {
                ContinueWrapping(store.View(), width, widths, rules, lines, 20);
            }
        }
        while (!ContinueWrapping(store.View(), width, widths, rules, lines, 20)) {
        }
        const std::vector<std::size_t> full = WrapLines(text, width, widths, rules);
        EXPECT_EQ(WrapLines(store.View(), width, widths, rules), full) << "in " << width;
        EXPECT_EQ(lines.Starts.ToVector(), full) << "in " << width;
        EXPECT_EQ(StartsInsideCharacters(text, full), "") << "in " << width;
    }
}

TEST(UnicodeLineBreaks, FlagsStayWholeInALongRun) {
    std::u16string text = u"a";
    for (int i = 0; i < 3000; ++i) {
        text += u"\U0001F1E8\U0001F1F3";
    }
    const TCharacterWidths widths(TestWidth);
    EXPECT_EQ(StartsInsideCharacters(text, WrapLines(text, 100, widths, TUnicodeLineBreaks())), "");
}

} // namespace
