// The words of the default error box: every message the program can show is Simplified Chinese,
// says what the user can do, and names no control, error number or function; the notices carry
// their numbers and name the character set; an exception becomes the text its kind calls for.

#include "UserMessages.h"

#include "UserError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace UserMessages;

struct Message {
    const char* Name;
    std::string Text;
};

std::vector<Message> EveryMessage() {
    return {
        {"OutOfMemory", OutOfMemory()},
        {"NoRoomInBox", NoRoomInBox()},
        {"TextTooLong", TextTooLong()},
        {"ConversionFailed", ConversionFailed()},
        {"NoUsableCharacterSet", NoUsableCharacterSet()},
        {"WindowNotCreated", WindowNotCreated()},
        {"ZeroByteNotShown", ZeroByteNotShown(1, 2)},
        {"ZeroByteNotShownLast", ZeroByteNotShown(2, 0)},
        {"CharactersReplaced", CharactersReplaced(3, "GBK")},
        {"CharactersReplacedCodePage", CharactersReplaced(3, "CP1252")},
        {"CharactersReplacedUtf8", CharactersReplaced(1, "UTF-8")},
    };
}

TEST(UserMessages, AreChineseAndNameNothingInternal) {
    // Words in Latin letters a user may read: the names of the system and of character sets,
    // and the hex of "?"; numbers are counts and code pages.
    const std::regex word("[A-Za-z0-9_][A-Za-z0-9_.-]*");
    const std::regex number("[0-9]+");
    const std::vector<std::string> allowed = {"Windows", "Unicode", "UTF-8", "zh_CN.UTF-8",
                                              "GBK",     "CP1252",  "3F"};
    for (const Message& message : EveryMessage()) {
        SCOPED_TRACE(message.Name);
        const std::string& text = message.Text;
        EXPECT_TRUE(text.ends_with("。")) << text;
        // Mostly Chinese: far more bytes of characters beyond ASCII than ASCII ones.
        const auto ascii = std::count_if(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        EXPECT_LT(ascii * 4, static_cast<std::ptrdiff_t>(text.size())) << text;
        // What the user can do, wherever there is something to do.
        EXPECT_TRUE(text.find("请") != std::string::npos ||
                    text.find("仍有全部数据") != std::string::npos ||
                    message.Text == CharactersReplaced(1, "UTF-8"))
            << text;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
             it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(std::regex_match(it->str(), number) ||
                        std::find(allowed.begin(), allowed.end(), it->str()) != allowed.end())
                << "names " << it->str() << " in " << text;
        }
    }
}

TEST(UserMessages, NoticesSayHowMuchWasLostAndWhere) {
    // The zero is the 5th byte of 12: 4 bytes shown, the 7 after it not.
    const std::string zero = ZeroByteNotShown(4, 7);
    EXPECT_NE(zero.find("前面的 4 个字节"), std::string::npos) << zero;
    EXPECT_NE(zero.find("第 5 个字节是零字节"), std::string::npos) << zero;
    EXPECT_NE(zero.find("后面还有 7 个字节"), std::string::npos) << zero;
    EXPECT_NE(ZeroByteNotShown(0, 0).find("最后一个字节"), std::string::npos);
    EXPECT_NE(ZeroByteNotShown(0, 3).find("文本框是空的"), std::string::npos);

    const std::string replaced = CharactersReplaced(12, "GBK");
    EXPECT_NE(replaced.find(" 12 个字符"), std::string::npos) << replaced;
#ifdef _WIN32
    // Windows users know the set by its code page.
    EXPECT_NE(replaced.find("代码页 936"), std::string::npos) << replaced;
    EXPECT_NE(CharactersReplaced(1, "CP1252").find("代码页 1252"), std::string::npos);
    EXPECT_EQ(CharactersReplaced(1, "CP65001").find("区域设置"), std::string::npos);
#else
    EXPECT_NE(replaced.find("字符集 GBK"), std::string::npos) << replaced;
    EXPECT_NE(replaced.find("zh_CN.UTF-8"), std::string::npos) << replaced;
    EXPECT_EQ(CharactersReplaced(1, "UTF-8").find("区域设置"), std::string::npos);
#endif
}

#ifdef _WIN32
// The sentences of a text, each up to its full stop or line end: what one says holds together.
std::vector<std::string> Sentences(const std::string& text) {
    std::vector<std::string> sentences;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = std::min(text.find("。", start), text.find('\n', start));
        const std::size_t end = stop == std::string::npos ? text.size()
                                : text[stop] == '\n'      ? stop + 1
                                                          : stop + std::string_view("。").size();
        sentences.push_back(text.substr(start, end - start));
        start = end;
    }
    return sentences;
}

// The one sentence of text that holds phrase, or "" where none or several do.
std::string SentenceWith(const std::string& text, const std::string& phrase) {
    std::string found;
    int count = 0;
    for (const std::string& sentence : Sentences(text)) {
        if (sentence.find(phrase) != std::string::npos) {
            found = sentence;
            ++count;
        }
    }
    return count == 1 ? found : std::string();
}

// The UTF-8 code page is a system-wide setting of Windows 10 version 1803 and later: the advice
// says so where it names it, and tells Windows 7 and 8 users what they can do instead.
TEST(UserMessages, TheAdviceToKeepCharactersFitsEveryWindowsVersion) {
    for (const char* codeset : {"GBK", "CP936", "CP1252"}) {
        SCOPED_TRACE(codeset);
        const std::string text = CharactersReplaced(3, codeset);
        EXPECT_NE(text.find("整个系统"), std::string::npos) << text;
        EXPECT_NE(text.find("重新启动计算机"), std::string::npos) << text;
        const std::string utf8 = SentenceWith(text, "“使用 Unicode UTF-8 提供全球语言支持”");
        EXPECT_NE(utf8.find("Windows 10 版本 1803 及以后"), std::string::npos) << text;
        const std::string older = SentenceWith(text, "Windows 7、Windows 8");
        EXPECT_NE(older.find("没有这一项"), std::string::npos) << text;
        // Something they can do: another system locale, for the characters of one language.
        EXPECT_NE(older.find("请把系统区域设置改为"), std::string::npos) << text;
        EXPECT_EQ(older.find("UTF-8"), std::string::npos) << text;
        EXPECT_NE(text.find("“更改系统区域设置”"), std::string::npos) << text;
    }
}
#endif

TEST(UserMessages, AnExceptionBecomesTheTextItsKindCallsFor) {
    struct Case {
        std::exception_ptr Error;
        std::string Text;
        bool Utf8;
    };
    const std::vector<Case> cases = {
        // The program's own words as they are, without another full stop.
        {std::make_exception_ptr(EUserError(ConversionFailed())), ConversionFailed(), true},
        {std::make_exception_ptr(std::bad_alloc()), OutOfMemory(), true},
        {std::make_exception_ptr(std::length_error("text too long to write as hex text")),
         TextTooLong(), true},
        // Another's message as it is, by the default box's rule.
        {std::make_exception_ptr(std::runtime_error("Disk full")), "Disk full.", false},
    };
    for (const Case& c : cases) {
        try {
            std::rethrow_exception(c.Error);
        } catch (const std::exception& error) {
            const TErrorText text = ErrorText(error);
            EXPECT_EQ(text.Text, c.Text);
            EXPECT_EQ(text.Utf8, c.Utf8) << c.Text;
        }
    }
}

} // namespace
