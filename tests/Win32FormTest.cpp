// What only the Windows build does with its windows: fitting a form again when it moves to a
// monitor of another DPI, keyboard cues, Ctrl+A where the edit control lacks it, a write the
// edit control has no memory for, and a form whose construction fails.

#include "Application.h"
#include "MainForm.h"
#include "MainFormSuite.h"
#include "Probe.h"
#include "Scaling.h"
#include "UserError.h"
#include "UserMessages.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Win32Form : public MainFormSuite {
protected:
    TFormMain* form = FormMain;
};

TEST_F(Win32Form, FitsItselfAgainToAMonitorOfAnotherDpi) {
    const TRect client = Probe::Bounds(*form);
    const TRect button = Probe::Bounds(*form->Button2);
    for (const int pixelsPerInch : {168, 144, 96}) {
        SCOPED_TRACE(pixelsPerInch);
        const TRect suggested =
            Probe::MoveToMonitorWithDpi(*form, pixelsPerInch, 40 + pixelsPerInch, 30);
        // The description as designed, fitted by the height of "0" in the font the controls
        // now have.
        const int textHeight = Probe::TextHeight(*form->Memo1);
        const TFormDescription fitted = ScaledDescription(FormMainDescription(), pixelsPerInch,
                                                          [&](const TFont&) { return textHeight; });
        EXPECT_EQ(Probe::Bounds(*form), (TRect{0, 0, fitted.ClientWidth, fitted.ClientHeight}));
        // Where Windows suggested, of the size the window told it: the fitted client area in
        // a frame drawn at the new DPI, not the old size scaled by the DPIs' ratio (the fit goes
        // by the height of text). Wine draws every frame at the system's DPI, so the frame is
        // compared by its position and its client area.
        const TRect frame = Probe::FrameBounds(*form);
        EXPECT_EQ(frame.Left, 40 + pixelsPerInch);
        EXPECT_EQ(frame.Top, 30);
        EXPECT_EQ(Probe::OuterSizeAt(*form, fitted.ClientWidth, fitted.ClientHeight, pixelsPerInch),
                  (TRect{0, 0, suggested.Width, suggested.Height}));
        for (const TControlDescription& control : fitted.Controls) {
            SCOPED_TRACE(std::string(control.Name));
            const TControl& created = *form->FindControl(control.Name);
            EXPECT_EQ(Probe::Bounds(created), control.Bounds);
            EXPECT_EQ(Probe::FontPixelHeight(created), 12 * pixelsPerInch / 96);
        }
    }
    // Back at 96 DPI the window is as it was created.
    EXPECT_EQ(Probe::Bounds(*form), client);
    EXPECT_EQ(Probe::Bounds(*form->Button2), button);
}

// What the labels show once the window has fitted itself and painted what it left to paint is
// what a full repaint draws: the caption in the new font only, nothing left of the old one.
TEST_F(Win32Form, LabelsAreDrawnAnewAfterADpiChange) {
    for (const int pixelsPerInch : {192, 96, 144}) {
        SCOPED_TRACE(pixelsPerInch);
        Probe::MoveToMonitorWithDpi(*form, pixelsPerInch, 40, 30);
        Probe::ProcessEvents();
        for (const TControl* label : {form->Label1, form->Label2}) {
            SCOPED_TRACE(std::string(label->Name()));
            const std::vector<unsigned> shown = Probe::ShownPixels(*label);
            Probe::Repaint(*form);
            EXPECT_TRUE(shown == Probe::ShownPixels(*label));
        }
    }
    Probe::MoveToMonitorWithDpi(*form, 96, 40, 30);
}

TEST_F(Win32Form, KeyboardCuesShowOnceTheKeyboardMovesTheFocus) {
    Probe::SetFocus(*form->Memo2);
    Probe::HideKeyboardCues(*form);
    ASSERT_FALSE(Probe::ShowsKeyboardCues(*form->Button1));
    Probe::Press(*form, Probe::Key::Tab);
    EXPECT_EQ(Probe::Focused(*form), form->Button1);
    EXPECT_TRUE(Probe::ShowsKeyboardCues(*form->Button1));

    Probe::HideKeyboardCues(*form);
    Probe::Press(*form, Probe::Key::Right);
    EXPECT_TRUE(Probe::ShowsKeyboardCues(*form->Button2));
}

// On a form of its own, whose edit controls it changes.
TEST_F(Win32Form, ControlASelectsAllWhereTheEditControlDoesNot) {
    TFormMain other;
    other.Show();
    Probe::IgnoreControlA(*other.Memo1);
    other.Memo1->SetText("one\r\ntwo");
    Probe::SetFocus(*other.Memo1);
    Probe::SetCaretPosition(*other.Memo1, 2);
    Probe::Press(other, Probe::Key::SelectAll);
    Probe::TypeText(other, "x");
    EXPECT_EQ(other.Memo1->Text(), "x");
}

TEST_F(Win32Form, AWriteWithoutMemoryIsAnErrorAndLeavesNoStaleText) {
    TFormMain other;
    other.Memo1->SetText("stale");
    other.Memo2->SetText("41 42");
    Probe::RunOutOfSpace(*other.Memo1);
    Probe::ErrorBox seen;
    Probe::OnNextErrorBox([&seen](const Probe::ErrorBox& box) { seen = box; });
    other.Button2->Click();
    EXPECT_EQ(seen.Text, UserMessages::NoRoomInBox());
    EXPECT_TRUE(seen.StopIcon);
    EXPECT_EQ(other.Memo1->Text(), "");
    EXPECT_EQ(other.Memo2->Text(), "41 42");
}

TEST_F(Win32Form, AFormWhoseConstructionFailsLeavesNoWindowBehind) {
    const int before = Probe::FormWindowCount();
    Probe::FailNextWindowOfClass(L"BUTTON");
    try {
        TFormMain failing;
        ADD_FAILURE() << "the form was made";
    } catch (const EUserError& error) {
        EXPECT_EQ(error.what(), UserMessages::WindowNotCreated());
    }
    EXPECT_EQ(Probe::FormWindowCount(), before);
    // The program goes on: messages still reach the forms that are there.
    Probe::ProcessEvents();
    form->Memo1->SetText("");
    form->Memo2->SetText("");
    form->Memo1->SetText("A");
    form->Button1->Click();
    EXPECT_EQ(form->Memo2->Text(), "41 ");
}

} // namespace
