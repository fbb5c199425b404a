// The main window through the toolkit, on Qt's offscreen platform or a virtual display: the form
// as described, the keys, both commands, narrow text, the default error box with the notices of
// what a box could not take and the words of each failure, the system's colours and the icon.

#include "Application.h"
#include "Binding.h"
#include "MainForm.h"
#include "MainFormSuite.h"
#include "MemoNotices.h"
#include "Probe.h"
#include "Scaling.h"
#include "UserMessages.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string_view>
#include <thread>

using namespace std::string_literals;

namespace {

class MainWindow : public MainFormSuite {
protected:
    void SetUp() override {
        form = FormMain;
        Probe::UseNarrowText(*form->Memo1, utf8);
        Probe::UseNarrowText(*form->Memo2, utf8);
        form->Memo1->SetText("");
        form->Memo2->SetText("");
    }

    // Each hex text, decoded into the left box by Button2 and encoded back by Button1, comes
    // back the same.
    void ExpectRoundTrips(const std::vector<std::string>& hexTexts) {
        for (const std::string& hex : hexTexts) {
            form->Memo2->SetText(hex);
            form->Button2->Click();
            form->Memo2->SetText("");
            form->Button1->Click();
            EXPECT_EQ(form->Memo2->Text(), hex);
        }
    }

    TFormMain* form = nullptr;
    static inline const TNarrowText utf8{"UTF-8"};
};

TEST_F(MainWindow, IsTheApplicationsMainForm) {
    EXPECT_EQ(Application->MainForm(), FormMain);
    // From the executable's name, WindowTest.
    EXPECT_EQ(Application->Title(), "Windowtest");
    // The first test to run: nothing has moved the focus from where the window starts it.
    EXPECT_EQ(Probe::Focused(*form), form->Memo1);
}

TEST_F(MainWindow, WidgetsMatchTheFormDescription) {
    // The description as designed, fitted to this screen by the height of "0" in the font the
    // controls really have.
    const int textHeight = Probe::TextHeight(*form->Memo1);
    const TFormDescription description =
        ScaledDescription(FormMainDescription(), Probe::ScreenPixelsPerInch(),
                          [&](const TFont&) { return textHeight; });
#ifdef _WIN32
    constexpr std::string_view kFontFamily = "宋体";
#else
    // The Song face that stands in for 宋体 has its cell: the window keeps its designed size.
    constexpr std::string_view kFontFamily = "AR PL UMing CN";
    EXPECT_EQ(textHeight, 12);
#endif
    EXPECT_EQ(Probe::Caption(*form), "Zorvane字符翻译器");
    EXPECT_EQ(Probe::Bounds(*form),
              (TRect{0, 0, description.ClientWidth, description.ClientHeight}));
    EXPECT_FALSE(Probe::IsResizable(*form));
    EXPECT_FALSE(Probe::HasMaximizeBox(*form));
    for (const TControlDescription& control : description.Controls) {
        SCOPED_TRACE(std::string(control.Name));
        const TControl* created = form->FindControl(control.Name);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(Probe::Bounds(*created), control.Bounds);
        EXPECT_EQ(Probe::Caption(*created), control.Caption);
        EXPECT_EQ(Probe::FontFamily(*created), kFontFamily);
        EXPECT_EQ(Probe::FontPixelHeight(*created), 12);
        EXPECT_EQ(Probe::HasHandPointer(*created), control.Cursor == crHandPoint);
    }
    EXPECT_EQ(form->Label1->Name(), "Label1");
    EXPECT_EQ(Probe::Caption(*form->Label1), "—————常规字符—————");
    EXPECT_EQ(Probe::Caption(*form->Label2), "—————Askii字符—————");
    EXPECT_EQ(Probe::Caption(*form->Button1), "翻译-->");
    EXPECT_EQ(Probe::Caption(*form->Button2), "<--翻译");
    const std::vector<TControl*> cycle = {form->Memo1, form->Memo2, form->Button1, form->Button2};
    EXPECT_EQ(form->TabCycle(), cycle);
}

// Whether point is on one of the monitors.
bool OnAMonitor(int x, int y) {
    for (const TRect& monitor : Probe::MonitorBounds()) {
        if (x >= monitor.Left && x < monitor.Left + monitor.Width && y >= monitor.Top &&
            y < monitor.Top + monitor.Height) {
            return true;
        }
    }
    return false;
}

TEST_F(MainWindow, IsCentredOnTheDesktopByItsOuterSize) {
    // Set by the test run under a window manager, whose frame comes after the first showing.
    const bool framed = std::getenv("ZORVANE_EXPECT_FRAME") != nullptr;
    // Set by the runs on a desktop of several monitors: "left,top,width,height".
    if (const char* expected = std::getenv("ZORVANE_EXPECT_DESKTOP")) {
        TRect desktop;
        ASSERT_EQ(std::sscanf(expected, "%d,%d,%d,%d", &desktop.Left, &desktop.Top, &desktop.Width,
                              &desktop.Height),
                  4);
        ASSERT_EQ(Probe::DesktopBounds(), desktop) << "the monitors as the run set them up";
    }
    const TRect desktop = Probe::DesktopBounds();
    const auto centred = [&] {
        const TRect frame = Probe::FrameBounds(*form);
        return DesktopCentered(desktop, frame.Width, frame.Height);
    };
    const auto placed = [&] {
        const TRect frame = Probe::FrameBounds(*form);
        return frame == centred() && (!framed || frame.Height > Probe::Bounds(*form).Height);
    };
    for (int wait = 0; wait < 1000 && !placed(); ++wait) {
        Probe::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const TRect frame = Probe::FrameBounds(*form);
    EXPECT_EQ(frame, centred());
    if (framed) {
        EXPECT_GT(frame.Height, Probe::Bounds(*form).Height);
    }
    // Wherever the desktop starts, a monitor shows every corner of the window.
    const int right = frame.Left + frame.Width - 1;
    const int bottom = frame.Top + frame.Height - 1;
    EXPECT_TRUE(OnAMonitor(frame.Left, frame.Top) && OnAMonitor(right, frame.Top) &&
                OnAMonitor(frame.Left, bottom) && OnAMonitor(right, bottom))
        << "frame at " << frame.Left << "," << frame.Top;
}

TEST_F(MainWindow, KeysCycleTheFocusAndEnterClicksAButton) {
    const std::vector<TControl*> cycle = {form->Memo1, form->Memo2, form->Button1, form->Button2};
    Probe::SetFocus(*form->Memo1);
    for (std::size_t i = 1; i <= cycle.size(); ++i) {
        Probe::Press(*form, Probe::Key::Tab);
        EXPECT_EQ(Probe::Focused(*form), cycle[i % cycle.size()]) << "after " << i << " Tab";
    }
    Probe::Press(*form, Probe::Key::BackTab);
    EXPECT_EQ(Probe::Focused(*form), form->Button2);

    // On a button, the arrows move through the same cycle; Escape does nothing.
    struct Arrow {
        TControl* from;
        Probe::Key key;
        TControl* to;
    };
    const std::vector<Arrow> arrows = {
        {form->Button1, Probe::Key::Right, form->Button2},
        {form->Button1, Probe::Key::Down, form->Button2},
        {form->Button2, Probe::Key::Right, form->Memo1},
        {form->Button1, Probe::Key::Left, form->Memo2},
        {form->Button2, Probe::Key::Up, form->Button1},
        {form->Button2, Probe::Key::Escape, form->Button2},
    };
    for (const Arrow& arrow : arrows) {
        Probe::SetFocus(*arrow.from);
        Probe::Press(*form, arrow.key);
        EXPECT_EQ(Probe::Focused(*form), arrow.to)
            << arrow.from->Name() << " key " << int(arrow.key);
    }

    form->Memo2->SetText("41 42");
    Probe::Press(*form, Probe::Key::Return); // Button2 has the focus
    EXPECT_EQ(form->Memo1->Text(), "AB");
    EXPECT_EQ(Probe::Focused(*form), form->Button2);
}

TEST_F(MainWindow, TypingEnterInAMemoGivesCrLf) {
    Probe::SetFocus(*form->Memo1);
    Probe::TypeText(*form, "A");
    Probe::Press(*form, Probe::Key::Return);
    Probe::TypeText(*form, "B");
    EXPECT_EQ(Probe::Focused(*form), form->Memo1);
    form->Button1->Click();
    EXPECT_EQ(form->Memo2->Text(), "41 0D 0A 42 ");
}

TEST_F(MainWindow, EditingKeysInAMemo) {
    using Probe::Key;
    Probe::SetFocus(*form->Memo1);
    Probe::TypeText(*form, "abcd");
    struct Step {
        Key key;
        bool shift;
        std::string typed; // typed after the key
        std::string text;  // the box's text afterwards
    };
    const std::vector<Step> steps = {
        {Key::Left, false, "", "abcd"},      {Key::Left, false, "", "abcd"},
        {Key::Backspace, false, "", "acd"},  {Key::Delete, false, "", "ad"},
        {Key::Home, false, "x", "xad"},      {Key::End, false, "y", "xady"},
        {Key::Left, true, "", "xady"},       {Key::Left, true, "Z", "xaZ"},
        {Key::Return, false, "", "xaZ\r\n"}, {Key::Backspace, false, "", "xaZ"},
        {Key::Left, false, "", "xaZ"},       {Key::SelectAll, false, "q", "q"},
    };
    for (const Step& step : steps) {
        Probe::Press(*form, step.key, step.shift);
        Probe::TypeText(*form, step.typed);
        EXPECT_EQ(form->Memo1->Text(), step.text) << "key " << int(step.key);
    }
}

TEST_F(MainWindow, CommandsConvertBetweenTheBoxes) {
    struct Case {
        std::string hex;
        std::string text;
    };
    const std::vector<Case> decodes = {
        {"", ""},
        {"gg zz", ""},
        {"48 65 6c 6C\r\n6f", "Hello"},
        {"41 0D 0A 42", "A\r\nB"},
        {"E4 B8 AD E6 96 87 ", "中文"},
    };
    for (const Case& c : decodes) {
        form->Memo1->SetText("old");
        form->Memo2->SetText(c.hex);
        form->Button2->Click();
        EXPECT_EQ(form->Memo1->Text(), c.text) << c.hex;
        EXPECT_EQ(form->Memo2->Text(), c.hex) << "the source box is unchanged";
    }
    const std::vector<Case> encodes = {
        {"", ""},
        {"48 65 6C 6C 6F ", "Hello"},
        {"E4 B8 AD E6 96 87 ", "中文"},
    };
    for (const Case& c : encodes) {
        form->Memo2->SetText("old");
        form->Memo1->SetText(c.text);
        form->Button1->Click();
        EXPECT_EQ(form->Memo2->Text(), c.hex) << c.text;
    }
}

TEST_F(MainWindow, BytesThatAreNoCharacterSurviveTheBox) {
    const std::vector<std::string> hexTexts = {
        "FF 41 C3 ",
        "41 0A 42 0D 43 ",          // lone LF and CR
        "0D 0D 0A 0A 0D ",          // and beside a CR LF
        "E2 80 A8 E2 80 A9 ",       // the line and paragraph separator characters
        "ED B2 80 F0 9F 98 80 ",    // an encoded surrogate, then an emoji
        "F0 9F 90 80 ",             // U+1F400, whose second UTF-16 unit looks like a kept byte
        "F0 9F 90 8D F0 9F 90 8A ", // U+1F40D and U+1F40A, whose second units look like the
                                    // escapes of a lone CR and LF
        "F0 9F 98 80 80 0D ",       // a kept byte and a lone CR after a pair
    };
    ExpectRoundTrips(hexTexts);
}

TEST_F(MainWindow, WritingAnEqualTextLeavesCaretAndScrollAlone) {
    std::string hex;
    for (int line = 0; line < 200; ++line) {
        hex += "41 42 43 44\r\n";
    }
    form->Memo2->SetText(hex);
    form->Button2->Click();
    Probe::ProcessEvents();
    Probe::SetCaretPosition(*form->Memo1, 3);
    Probe::SetScrollOffset(*form->Memo1, 40);
    const int scroll = Probe::ScrollOffset(*form->Memo1);
    ASSERT_GT(scroll, 0);
    form->Button2->Click();
    EXPECT_EQ(Probe::CaretPosition(*form->Memo1), 3);
    EXPECT_EQ(Probe::ScrollOffset(*form->Memo1), scroll);
}

TEST_F(MainWindow, NarrowTextFollowsTheCharacterSet) {
    static const TNarrowText gbk("GBK");
    Probe::UseNarrowText(*form->Memo1, gbk);
    Probe::UseNarrowText(*form->Memo2, gbk);
    const std::vector<std::string> hexTexts = {
        "D6 D0 CE C4 FF 41 ",
        "81 30 41 ", // a lead byte with a trail byte out of range
        "41 B0 ",    // a lead byte at the end
    };
    ExpectRoundTrips(hexTexts);
    EXPECT_EQ(TNarrowText("GBK").ToUtf16("\xD6\xD0\xCE\xC4"), u"中文");
    EXPECT_EQ(utf8.FromUtf16(u"中文"), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(gbk.FromUtf16(u"中\U0001F600"), "\xD6\xD0?");
}

TEST_F(MainWindow, TheSystemsNarrowTextIsTheLocales) {
    // Set by the test run that chooses a locale.
    const char* expected = std::getenv("ZORVANE_EXPECT_CODESET");
    if (expected == nullptr) {
        GTEST_SKIP() << "no locale chosen for this run";
    }
    EXPECT_EQ(TNarrowText::System().Codeset(), expected);
    Probe::UseNarrowText(*form->Memo1, TNarrowText::System());
    Probe::UseNarrowText(*form->Memo2, TNarrowText::System());
    Probe::SetFocus(*form->Memo1);
    Probe::TypeText(*form, "中文");
    form->Button1->Click();
    EXPECT_EQ(form->Memo2->Text(),
              TNarrowText::System().Codeset() == "UTF-8" ? "E4 B8 AD E6 96 87 " : "D6 D0 CE C4 ");
}

// What the user of a system set that cannot hold a character reads, for that very set: how
// to keep it there, which on Windows differs from version to version. A UTF-8 set holds it.
TEST_F(MainWindow, TheSystemsSetSaysHowToKeepWhatItCannotHold) {
    const TNarrowText& system = TNarrowText::System();
    Probe::UseNarrowText(*form->Memo1, system);
    Probe::UseNarrowText(*form->Memo2, system);
    Probe::SetFocus(*form->Memo1);
    Probe::TypeText(*form, "😀");
    Probe::ErrorBox seen;
    Probe::OnNextErrorBox([&seen](const Probe::ErrorBox& box) { seen = box; });
    form->Button1->Click();
    Probe::ProcessEvents();
    if (system.Codeset() == "UTF-8" || system.Codeset() == "CP65001") {
        EXPECT_EQ(form->Memo2->Text(), "F0 9F 98 80 ");
        // Nothing to say: the next box is a failing command's.
        TButton thrower(*form, {.Kind = TControlKind::Button, .Name = "Thrower", .Bounds = {}});
        thrower.OnClick = [](TObject*) { throw std::bad_alloc(); };
        thrower.Click();
        EXPECT_EQ(seen.Text, UserMessages::OutOfMemory());
        return;
    }
    EXPECT_EQ(form->Memo2->Text(), "3F ");
    EXPECT_EQ(seen.Text, UserMessages::CharactersReplaced(1, system.Codeset()));
#ifdef _WIN32
    EXPECT_NE(seen.Text.find("代码页 " + system.Codeset().substr(2) + "）"), std::string::npos);
    EXPECT_NE(seen.Text.find("Windows 10 版本 1803"), std::string::npos) << seen.Text;
    EXPECT_NE(seen.Text.find("Windows 7、Windows 8"), std::string::npos) << seen.Text;
#else
    EXPECT_NE(seen.Text.find("字符集 " + system.Codeset() + " "), std::string::npos);
    EXPECT_NE(seen.Text.find("zh_CN.UTF-8"), std::string::npos) << seen.Text;
#endif
}

TEST_F(MainWindow, RestoringTheWindowGivesTheFocusBack) {
    Probe::SetFocus(*form->Memo2);
    Probe::Minimize(*form);
    Probe::Restore(*form);
    EXPECT_EQ(Probe::Focused(*form), form->Memo2);
}

TEST_F(MainWindow, AnExceptionInACommandShowsTheErrorBox) {
    // "Out of memory", in the system's narrow set as an exception message is.
    const std::string message = TNarrowText::System().FromUtf16(u"内存不足");
    Probe::ErrorBox seen;
    Probe::OnNextErrorBox([&seen](const Probe::ErrorBox& box) { seen = box; });
    form->Memo1->SetText("kept");
    TButton button(*form, {.Kind = TControlKind::Button, .Name = "Thrower", .Bounds = {}});
    button.OnClick = [&message](TObject*) { throw std::runtime_error(message); };
    button.Click();
    // Titled with the window's name and answered in Chinese, whatever language the system's own
    // dialogs speak.
    EXPECT_EQ(seen.Title, Probe::Caption(*form));
    EXPECT_EQ(seen.Button, UserMessages::OkButton());
    EXPECT_EQ(seen.Text, utf8.FromUtf16(TNarrowText::System().ToUtf16(message)) + ".");
    EXPECT_TRUE(seen.StopIcon);
    EXPECT_FALSE(seen.WarningIcon);
    EXPECT_TRUE(seen.OkOnly);
    EXPECT_TRUE(seen.OthersDisabled);
    EXPECT_EQ(form->Memo1->Text(), "kept");
}

// A command whose result a box cannot take whole keeps what the box gets (the bytes before a
// zero, "?" for a character the set cannot hold) and then says so, once, in the error box.
TEST_F(MainWindow, ACommandThatLosesDataSaysSoOnceAfterFillingItsBox) {
    static const TNarrowText gbk("GBK");
    Probe::UseNarrowText(*form->Memo1, gbk);
    Probe::UseNarrowText(*form->Memo2, gbk);
    using namespace UserMessages;
    struct Case {
        TMemo* typedInto; // the box the text is typed into; the other's command runs
        std::string typed;
        std::string result; // the other box's text afterwards
        std::string notice;
    };
    const std::vector<Case> cases = {
        {form->Memo2, "41 00 42 43 ", "A", ZeroByteNotShown(1, 2)},
        {form->Memo2, "48 49 00", "HI", ZeroByteNotShown(2, 0)},
        {form->Memo2, "00 00 ", "", ZeroByteNotShown(0, 1)},
        {form->Memo1, "中😀a😀", "D6 D0 3F 61 3F ", CharactersReplaced(2, "GBK")},
        // Both in one command: one box, the reading's notice first.
        {form->Memo2, "41 😀 00 42", "A",
         CharactersReplaced(1, "GBK") + "\n\n" + ZeroByteNotShown(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TMemo* target = c.typedInto == form->Memo1 ? form->Memo2 : form->Memo1;
        target->SetText("old");
        Probe::SetFocus(*c.typedInto);
        Probe::Press(*form, Probe::Key::SelectAll);
        Probe::TypeText(*form, c.typed);
        int boxes = 0;
        Probe::ErrorBox seen;
        std::string filled;
        Probe::OnNextErrorBox([&](const Probe::ErrorBox& box) {
            ++boxes;
            seen = box;
            filled = target->Text();
        });
        (c.typedInto == form->Memo1 ? form->Button1 : form->Button2)->Click();
        Probe::ProcessEvents();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(seen.Text, c.notice);
        // A notice of what the command did, not a failure: the warning icon.
        EXPECT_TRUE(seen.WarningIcon);
        EXPECT_FALSE(seen.StopIcon);
        EXPECT_TRUE(seen.OkOnly);
        EXPECT_EQ(seen.Button, OkButton());
        EXPECT_EQ(seen.Title, Probe::Caption(*form));
        EXPECT_EQ(filled, c.result) << "the box is filled before the notice shows";
        EXPECT_EQ(target->Text(), c.result);
        // Written again at every press: the zero's result never equals the box's text.
        if (c.notice.find("00") != std::string::npos) {
            Probe::OnNextErrorBox([&](const Probe::ErrorBox&) { ++boxes; });
            (c.typedInto == form->Memo1 ? form->Button1 : form->Button2)->Click();
            Probe::ProcessEvents();
            EXPECT_EQ(boxes, 2);
        }
    }

    // A command that loses nothing says nothing: the next box is a failing command's.
    Probe::ErrorBox next;
    Probe::OnNextErrorBox([&](const Probe::ErrorBox& box) { next = box; });
    form->Memo2->SetText("41 42 ");
    form->Button2->Click();
    form->Button1->Click();
    Probe::ProcessEvents();
    EXPECT_EQ(form->Memo1->Text(), "AB");
    TButton thrower(*form, {.Kind = TControlKind::Button, .Name = "Thrower", .Bounds = {}});
    thrower.OnClick = [](TObject*) { throw std::bad_alloc(); };
    thrower.Click();
    EXPECT_EQ(next.Text, OutOfMemory());
}

// Each failure a command can meet is told in the user's words, in the default error box.
TEST_F(MainWindow, FailuresAreToldInTheUsersWords) {
    struct Case {
        std::function<void()> fail;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[] { throw std::bad_alloc(); }, UserMessages::OutOfMemory()},
        {[] { throw std::length_error("text too long to write as hex text"); },
         UserMessages::TextTooLong()},
        // The system's conversion of a box's text failing, with its own words.
        {[] {
             MemoNotices::Converting([]() -> std::string {
                 throw std::runtime_error("character conversion failed: error 84");
             });
         },
         UserMessages::ConversionFailed()},
    };
    TButton button(*form, {.Kind = TControlKind::Button, .Name = "Failing", .Bounds = {}});
    for (const Case& c : cases) {
        Probe::ErrorBox seen;
        Probe::OnNextErrorBox([&seen](const Probe::ErrorBox& box) { seen = box; });
        button.OnClick = [&c](TObject*) { c.fail(); };
        button.Click();
        EXPECT_EQ(seen.Text, c.text);
        EXPECT_TRUE(seen.StopIcon);
    }
}

TEST_F(MainWindow, ItsIconHasEverySizeTheDesktopAsksFor) {
    // Small icons at 100% to 250% and the title bar, the task switcher, Explorer's views; the
    // Linux build's hicolor sizes too.
#ifdef _WIN32
    const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 64, 256};
#else
    const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 64, 128, 256};
#endif
    EXPECT_EQ(Probe::IconSizes(*form), sizes);
}

TEST_F(MainWindow, ColoursFollowTheSystemWhileTheWindowIsOpen) {
    Probe::Repaint(*form);
    const Probe::SystemColours before = Probe::CurrentSystemColours();
    // Colours of a High Contrast theme, each unlike any other and any usual one.
    const Probe::SystemColours contrast{0x202838, 0x000010, 0xFFFF00};
    for (const Probe::SystemColours& colours : {contrast, before}) {
        SCOPED_TRACE(colours.BtnFace);
        Probe::ChangeSystemColours(colours);
        EXPECT_EQ(Probe::BackgroundColour(*form), colours.BtnFace);
        for (const TControl* label : {form->Label1, form->Label2}) {
            EXPECT_EQ(Probe::BackgroundColour(*label), colours.BtnFace) << label->Name();
            EXPECT_EQ(Probe::TextColour(*label), colours.WindowText) << label->Name();
        }
        for (const TControl* memo : {form->Memo1, form->Memo2}) {
            EXPECT_EQ(Probe::BackgroundColour(*memo), colours.Window) << memo->Name();
            EXPECT_EQ(Probe::TextColour(*memo), colours.WindowText) << memo->Name();
        }
    }
}

// A form of one button, for bindings that are wrong on purpose.
struct TBindingForm : TForm {
    TBindingForm()
        : TForm({.Name = "BindingForm",
                 .Caption = "",
                 .ClientWidth = 100,
                 .ClientHeight = 50,
                 .Font = {},
                 .Controls = {{.Kind = TControlKind::Button,
                               .Name = "Button1",
                               .Bounds = {0, 0, 50, 20},
                               .OnClick = "Button1Click"}}}) {}
    void Button1Click(TObject* /*sender*/) {}
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
};

TEST_F(MainWindow, EveryBindingNamesWhatItBinds) {
    using Bindings = std::vector<TBinding<TBindingForm>>;
    const TBinding<TBindingForm> field{"Button1", &TBindingForm::Button1};
    const TBinding<TBindingForm> handler{"Button1Click", &TBindingForm::Button1Click};
    TBindingForm bound;
    BindForm(bound, {field, handler});
    EXPECT_EQ(bound.Button1, bound.FindControl("Button1"));
    const std::vector<Bindings> wrong = {
        {handler},                                           // a control without a field
        {field},                                             // an event without a method
        {field, handler, {"Label1", &TBindingForm::Label1}}, // a field without a control
        {field, handler, {"Button2Click", &TBindingForm::Button1Click}}, // a method, no event
        {{"Button1", &TBindingForm::Label1}, handler},                   // a field of another kind
    };
    for (const Bindings& bindings : wrong) {
        TBindingForm unbound;
        EXPECT_THROW(BindForm(unbound, bindings), std::logic_error);
    }
}

TEST_F(MainWindow, TheBusyPointerShowsWhileACommandRunsAndGoesAfterIt) {
    TButton button(*form, {.Kind = TControlKind::Button, .Name = "Slow", .Bounds = {}});
    bool busy = false;
    button.OnClick = [&](TObject*) { busy = Probe::ShowsBusyPointer(*form->Button1); };
    button.Click();
    EXPECT_TRUE(busy) << "while the command runs, over a button with a pointer of its own";
    EXPECT_FALSE(Probe::ShowsBusyPointer(*form->Button1));
    EXPECT_TRUE(Probe::HasHandPointer(*form->Button1));

    // A command that fails: the pointer is back before its error box shows.
    busy = true;
    Probe::OnNextErrorBox(
        [&](const Probe::ErrorBox&) { busy = Probe::ShowsBusyPointer(*form->Button1); });
    button.OnClick = [](TObject*) { throw std::runtime_error("failed"); };
    button.Click();
    EXPECT_FALSE(busy);
    EXPECT_FALSE(Probe::ShowsBusyPointer(*form->Button1));
}

} // namespace
