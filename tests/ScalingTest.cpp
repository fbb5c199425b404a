// The calculations every toolkit implementation shares: fitting a form to the screen, centring
// it, the application title and the error box text.

#include "Scaling.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TFormDescription Designed() {
    TFormDescription form;
    form.ClientWidth = 515;
    form.ClientHeight = 294;
    form.Font = {.Name = "宋体", .Height = -12};
    form.PixelsPerInch = 96;
    form.TextHeight = 12;
    form.Controls = {
        {.Kind = TControlKind::Memo, .Name = "Memo1", .Bounds = {32, 64, 169, 193}},
        {.Kind = TControlKind::Button, .Name = "Button1", .Bounds = {216, 88, 81, 25}}};
    return form;
}

// A font whose "0" is as high as its character height, like the designed Song face.
int SongTextHeight(const TFont& font) {
    return font.PixelHeight();
}

TEST(ScaledDescription, KeepsTheDesignAt96DpiAndTheDesignedTextHeight) {
    const TFormDescription scaled = ScaledDescription(Designed(), 96, SongTextHeight);
    EXPECT_EQ(scaled.Font.Height, -12);
    EXPECT_EQ(scaled.ClientWidth, 515);
    EXPECT_EQ(scaled.Controls[0].Bounds, (TRect{32, 64, 169, 193}));
}

TEST(ScaledDescription, ScalesTheFontByDpiThenTheEdgesByTextHeight) {
    // 144 DPI: font -18, "0" 18 high, edges x 18/12. 216 + 81 = 297 -> 445.5 -> 446, so the
    // width is 446 - 324 = 122, not round(81 x 1.5) = 122 by chance: check one that differs.
    const TFormDescription scaled = ScaledDescription(Designed(), 144, SongTextHeight);
    EXPECT_EQ(scaled.Font.Height, -18);
    EXPECT_EQ(scaled.ClientWidth, 773); // 772.5 rounds up
    EXPECT_EQ(scaled.ClientHeight, 441);
    EXPECT_EQ(scaled.Controls[0].Bounds, (TRect{48, 96, 254, 290}));
    EXPECT_EQ(scaled.Controls[1].Bounds, (TRect{324, 132, 122, 38}));
}

TEST(ScaledDescription, ScalesEdgesWhenTheFontsZeroIsTaller) {
    // Same DPI, a font whose "0" is 15 pixels high: edges x 15/12. Memo1's left edge 32 -> 40,
    // right edge 201 -> 251.25 -> 251, so its width is 211 (169 x 1.25 would give 211.25).
    const TFormDescription scaled =
        ScaledDescription(Designed(), 96, [](const TFont&) { return 15; });
    EXPECT_EQ(scaled.Font.Height, -12);
    EXPECT_EQ(scaled.ClientWidth, 644);  // 643.75
    EXPECT_EQ(scaled.ClientHeight, 368); // 367.5
    EXPECT_EQ(scaled.Controls[0].Bounds, (TRect{40, 80, 211, 241}));
    // Button1: 216 -> 270, 297 -> 371.25 -> 371: width 101; 88 -> 110, 113 -> 141.25 -> 141.
    EXPECT_EQ(scaled.Controls[1].Bounds, (TRect{270, 110, 101, 31}));
}

TEST(MulDivRounded, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDivRounded(-12, 144, 96), -18);
    EXPECT_EQ(MulDivRounded(-12, 120, 96), -15);
    EXPECT_EQ(MulDivRounded(5, 1, 2), 3);
    EXPECT_EQ(MulDivRounded(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRounded(7, 5, 4), 9); // 8.75
}

TEST(DesktopCentered, HalvesTowardZeroFromTheOriginAndClampsAtIt) {
    struct Case {
        TRect desktop;
        int width, height;
        TRect placed;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1280, 1024}, 521, 320, {379, 352, 521, 320}},
        {{0, 0, 1281, 1025}, 520, 320, {380, 352, 520, 320}},
        {{0, 0, 400, 300}, 521, 320, {0, 0, 521, 320}},
        // A second monitor left of the primary one, and one above it: the origin is negative.
        {{-1280, 0, 2560, 1024}, 521, 320, {-261, 352, 521, 320}},
        {{-1280, -1024, 2560, 2048}, 521, 321, {-261, -161, 521, 321}},
        // Monitors that leave the top left corner uncovered, as X allows: a positive origin.
        {{1280, 200, 1920, 1080}, 521, 320, {1979, 580, 521, 320}},
        {{1280, 200, 400, 300}, 521, 320, {1280, 200, 521, 320}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopCentered(c.desktop, c.width, c.height), c.placed)
            << c.desktop.Left << "," << c.desktop.Top << " " << c.desktop.Width << "x"
            << c.desktop.Height;
    }
}

TEST(ApplicationTitleFromPath, TakesTheNameUpToItsFirstDotInLowerCaseAfterTheFirst) {
    EXPECT_EQ(ApplicationTitleFromPath("/usr/bin/zorvane"), "zorvane");
    EXPECT_EQ(ApplicationTitleFromPath("C:\\Tools\\Zorvane.exe"), "Zorvane");
    EXPECT_EQ(ApplicationTitleFromPath("C:\\Tools\\HEX.Tool.EXE"), "Hex");
    EXPECT_EQ(ApplicationTitleFromPath("zorvane"), "zorvane");
}

TEST(ErrorBoxText, AppendsAFullStopAfterALastCharacterPastTheDot) {
    EXPECT_EQ(ErrorBoxText(""), "");
    EXPECT_EQ(ErrorBoxText("Out of memory"), "Out of memory.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Really!"), "Really!"); // "!" sorts before "."
    EXPECT_EQ(ErrorBoxText("a-"), "a-");
    EXPECT_EQ(ErrorBoxText("a/"), "a/.");
    EXPECT_EQ(ErrorBoxText("内存不足"), "内存不足.");
}

} // namespace
