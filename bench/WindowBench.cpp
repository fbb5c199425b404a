// The commands as a user feels them: from the click until the target box is laid out and
// painted, for one unbroken line of text; then a scroll jump and a keystroke in the filled box,
// and the same for a single word with no space in it and for Chinese text. Prints a table of the
// medians of a few runs in milliseconds (one run where a run takes over a second), and the peak
// memory of the process. Needs a display (scripts/run-on-display.sh) on Linux.
//   WindowBench [SIZE_KB...]   the sizes of text to measure; 100 1024 10240 by default on
//                              Linux, 1 3 10 30 100 300 1024 on Windows
// A kind of text is left out at the sizes after one at which a command took over ten seconds.

#include "Application.h"
#include "MainForm.h"
#include "Probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif
#include <vector>

namespace {

double MedianMilliseconds(int runs, const std::function<void()>& setUp,
                          const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < runs && (times.empty() || times.front() < 1000); ++i) {
        setUp();
        const auto start = std::chrono::steady_clock::now();
        action();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// The most memory the process has held.
std::size_t PeakMemoryMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize >> 20;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) >> 10;
#endif
}

// Button1 on text in the left box, until the hex is shown in the right one.
double TimeButton1(const std::string& text, int runs) {
    return MedianMilliseconds(
        runs,
        [&] {
            FormMain->Memo2->SetText("");
            FormMain->Memo1->SetText(text);
            Probe::Repaint(*FormMain);
        },
        [&] {
            FormMain->Button1->Click();
            Probe::Repaint(*FormMain);
        });
}

// Button1 from the left box's text, Button2 back, then a scroll jump and a keystroke in the hex;
// prints one row of the table and returns the slower command's time.
double MeasureCommands(const std::string& what, const std::string& text, int runs) {
    TMemo& left = *FormMain->Memo1;
    TMemo& right = *FormMain->Memo2;
    const double button1 = TimeButton1(text, runs);
    const double button2 = MedianMilliseconds(
        runs,
        [&] {
            left.SetText("");
            Probe::Repaint(*FormMain);
        },
        [&] {
            FormMain->Button2->Click();
            Probe::Repaint(*FormMain);
        });
    const double scroll = MedianMilliseconds(
        5, [] {},
        [&] {
            Probe::SetScrollOffset(
                right, Probe::ScrollOffset(right) == 0 ? Probe::ScrollRange(right) / 2 : 0);
            Probe::Repaint(*FormMain);
        });
    Probe::SetFocus(right);
    const double keystroke = MedianMilliseconds(
        5, [] {},
        [&] {
            Probe::TypeText(*FormMain, "A");
            Probe::Repaint(*FormMain);
        });
#ifdef _WIN32
    const double composition = 0;
#else
    // An input method composing in the middle of the hex: each update of what it composes.
    Probe::SetCaretPosition(right, static_cast<int>(3 * text.size() / 2));
    Probe::Compose(*FormMain, "zh");
    const double composition = MedianMilliseconds(
        5, [] { Probe::Compose(*FormMain, "zh"); },
        [&] {
            Probe::Compose(*FormMain, "zhong wen");
            Probe::Repaint(*FormMain);
        });
    Probe::Compose(*FormMain, "");
#endif
    std::printf("%-8s %9zu %10.1f %10.1f %12.1f %10.1f %12.1f\n", what.c_str(),
                (text.size() + 512) >> 10, button1, button2, scroll, keystroke, composition);
    std::fflush(stdout);
    return std::max(button1, button2);
}

std::vector<std::size_t> SizesInKilobytes(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::stoul(argv[i]));
    }
    if (sizes.empty()) {
#ifdef _WIN32
        sizes = {1, 3, 10, 30, 100, 300, 1024};
#else
        sizes = {100, 1024, 10240};
#endif
    }
    return sizes;
}

// Paste into the empty left box, undo of a keystroke typed after it (which brings the whole
// pasted text back), then Button1, for text made of characters beyond ASCII.
void MeasureEditing(const std::string& what, const std::string& text, int runs) {
    TMemo& left = *FormMain->Memo1;
    Probe::SetFocus(left);
    const double paste = MedianMilliseconds(
        runs,
        [&] {
            left.SetText("");
            Probe::Repaint(*FormMain);
        },
        [&] {
            Probe::Paste(*FormMain, text);
            Probe::Repaint(*FormMain);
        });
    const double undo = MedianMilliseconds(
        runs,
        [&] {
            left.SetText(text);
            Probe::SetCaretPosition(left, 0);
            Probe::TypeText(*FormMain, "A");
            Probe::Repaint(*FormMain);
        },
        [&] {
            Probe::Undo(*FormMain);
            Probe::Repaint(*FormMain);
        });
    const double button1 = TimeButton1(text, runs);
    std::printf("%-8s %6zu KB  paste %7.1f ms  undo %7.1f ms  Button1 %7.1f ms\n", what.c_str(),
                text.size() >> 10, paste, undo, button1);
    std::fflush(stdout);
}

// piece repeated up to size bytes, in whole pieces.
std::string Repeated(const std::string& piece, std::size_t size) {
    std::string text;
    while (text.size() + piece.size() <= size) {
        text += piece;
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::size_t> sizes = SizesInKilobytes(argc, argv);
    Application->Initialize();
    Application->CreateForm(FormMain);
    FormMain->Show();
    Probe::Repaint(*FormMain);
    const TNarrowText utf8("UTF-8");
    Probe::UseNarrowText(*FormMain->Memo1, utf8);
    Probe::UseNarrowText(*FormMain->Memo2, utf8);
    std::printf("Milliseconds from the click until the other box is painted; then a scroll jump, "
                "a keystroke and an input method's composition (Linux) in the hex text.\n");
    std::printf("%-8s %9s %10s %10s %12s %10s %12s\n", "text", "size (KB)", "Button1", "Button2",
                "scroll jump", "keystroke", "composition");
    // Each kind of text, and for it the slower command's time at the last size measured.
    struct Kind {
        std::string name;
        std::function<std::string(std::size_t)> text;
        double slowest = 0;
    };
    std::vector<Kind> kinds = {
        // Words on one unbroken line, like a long pasted paragraph.
        {"words", [](std::size_t size) { return Repeated("Zorvane translates text. ", size); }},
        {"a word", [](std::size_t size) { return std::string(size, 'x'); }},
        {"Chinese", [](std::size_t size) { return Repeated("中文字符翻译，", size); }},
    };
    for (const std::size_t kilobytes : sizes) {
        const std::size_t size = kilobytes << 10;
        const int runs = size > (std::size_t{1} << 20) ? 1 : 3;
        for (Kind& kind : kinds) {
            if (kind.slowest > 10000) {
                std::printf("%-8s %9zu  left out: a command took over ten seconds at the size "
                            "before\n",
                            kind.name.c_str(), kilobytes);
                continue;
            }
            kind.slowest = MeasureCommands(kind.name, kind.text(size), runs);
        }
    }
    // Editing, for ASCII words as the yardstick and for text beyond ASCII.
    const std::size_t largest = sizes.empty() ? 0 : *std::ranges::max_element(sizes) << 10;
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{10} << 20}) {
        if (size > largest) {
            break;
        }
        const int runs = size > (std::size_t{1} << 20) ? 1 : 3;
        MeasureEditing("words", Repeated("Zorvane translates text. ", size), runs);
        MeasureEditing("emoji", Repeated("\U0001F600", size), runs);
        if (size == std::size_t{1} << 20) {
            MeasureEditing("Arabic",
                           Repeated("\u0645\u0631\u062D\u0628\u0627 "
                                    "\u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C ",
                                    size),
                           runs);
            // Ideographs and Latin letters with combining accents.
            MeasureEditing("marks",
                           Repeated("\u4E2D\u6587e\u0301\u5B57\u7B26a\u0308\u0304\uFF0C", size),
                           runs);
        }
    }
    std::printf("peak memory %zu MB\n", PeakMemoryMegabytes());
    Application->Shutdown();
}
