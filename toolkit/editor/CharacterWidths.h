#pragma once

// The widths of characters, as a font draws them one by one, for laying out lines without asking
// the font again for every character. The unit is the measure's own (a pixel, or a fraction of
// one), the same for the widths of lines.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The widths of characters, each measured once, through measure; and, where given, the widths
// of runs of characters that a font draws together, through measureRun.
class TCharacterWidths {
public:
    // A run of text as a font shapes it: its width, and how far the ink of its last character
    // reaches past that width (a joined Arabic letter's stroke), which must fit on a line too.
    struct TRunWidth {
        int Width = 0;
        int Overhang = 0;
    };
    using TRunMeasure = std::function<TRunWidth(std::u16string_view)>;

    // A shaped run's width shared out: the advance of each code unit, and its overhang.
    struct TShapedRun {
        std::vector<int> Advances;
        int Overhang = 0;
    };

    // The widths of the printable ASCII characters, from a space to '~', by their code; -1 for
    // the rest of ASCII (controls, tabs, DEL).
    using TPlainAscii = std::array<std::int16_t, 128>;

    // With plainAscii, the wrap takes runs of printable ASCII from a table of their widths;
    // without, it measures them as every other character (what the tests compare it with). Tab
    // stops lie tabStop apart, or where that is 0, eight digits' widths.
    explicit TCharacterWidths(std::function<int(char32_t)> measure, TRunMeasure measureRun = {},
                              bool plainAscii = true, int tabStop = 0);

    // Whether c belongs to text that a font shapes rather than draws a character at a time:
    // the joining scripts (Arabic, Syriac), Hebrew points, the Indic and South-East Asian
    // scripts, Hangul jamo, and emoji with their joiners, variation selectors, skin tones, flags
    // and keycaps. Other text is simple: each character is as wide as it is alone.
    static bool Shapes(char32_t c) {
        if (c < 0x0590) {
            return false;
        }
        return c < 0x1200 || (c >= 0x1780 && c < 0x1800) || c == 0x200D || c == 0x20E3 ||
               (c >= 0xA960 && c < 0xA980) || (c >= 0xD7B0 && c < 0xD800) ||
               (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE00 && c < 0xFE10) ||
               (c >= 0xFE70 && c < 0xFF00) || (c >= 0x1F000 && c < 0x20000) ||
               (c >= 0xE0000 && c < 0xE0200);
    }

    // How many times the font has been asked so far, for a character's width or a run's: the
    // cost of wrapping text the widths have not met, which a wrap done in slices bounds.
    std::size_t Measurements() const { return measurements_; }

    // The widths of printable ASCII in a table, or nothing.
    const TPlainAscii* PlainAscii() const { return plainAscii_ ? &ascii_ : nullptr; }

    // Whether runs that Shapes picks out are measured whole.
    bool MeasuresRuns() const { return static_cast<bool>(measureRun_); }
    // The advance of each code unit of run as the font shapes it whole: the run's width shared
    // out by the widths its characters have alone (nothing for the second half of a pair); and
    // the run's overhang. Kept, so that the words a text repeats are shaped once.
    const TShapedRun& Shaped(std::u16string_view run) const;

    // The width of character c drawn at x from the line's start: a tab reaches the next tab
    // stop.
    int Advance(char32_t c, int x) const {
        if (c == U'\t') {
            return tabStop_ - x % tabStop_;
        }
        if (c > kLastCharacter) {
            return measure_(c);
        }
        const std::unique_ptr<TPage>& page = pages_[c >> kPageBits];
        if (page != nullptr) {
            const std::int16_t width = (*page)[c & kPageMask];
            if (width >= 0) {
                return width;
            }
        }
        return Measure(c);
    }

private:
    static constexpr char32_t kLastCharacter = 0x10FFFF;
    static constexpr unsigned kPageBits = 8;
    static constexpr char32_t kPageMask = (1u << kPageBits) - 1;
    // The widths of 256 consecutive characters; -1 while not measured.
    using TPage = std::array<std::int16_t, std::size_t{1} << kPageBits>;

    // Measures c and keeps its width.
    int Measure(char32_t c) const;

    std::function<int(char32_t)> measure_;
    TRunMeasure measureRun_;
    mutable std::unordered_map<std::u16string, TShapedRun> runs_; // measured runs
    mutable std::u16string runKey_; // the run being looked up, without a new string each time
    mutable std::vector<std::unique_ptr<TPage>> pages_; // made as their characters appear
    mutable std::size_t measurements_ = 0;
    int tabStop_;
    bool plainAscii_;
    TPlainAscii ascii_{};
};
