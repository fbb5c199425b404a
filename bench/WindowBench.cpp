// The commands as a user feels them: from the click until the target box is laid out and
// painted, for one unbroken line of text; then a scroll jump, keystrokes at the start, middle and
// end and an input method's composition in the filled hex box; for words, a single word with no
// space in it, Chinese (a few characters repeated, and thousands at random), emoji and Latin-1.
// Beside the buttons' times it prints, from the same run, what Python's bytes.hex(' ').upper()
// takes for the same bytes (the floor a button is held to) and the ratios, and the process's memory
// per byte of text, the benchmark's own copy of the text (one byte per byte) included. A second
// table times the edits of the whole text (select all, delete, undo, paste, redo) against a fresh
// copy of the text's UTF-16 in memory. Times are medians of a few runs in milliseconds (one run
// where a run takes over a second). Needs a display (scripts/run-on-display.sh) on Linux.
//   WindowBench [--only=KIND,...] [SIZE_KB...]
//                              the sizes of text to measure; 100 1024 10240 by default on
//                              Linux, 1 3 10 30 100 300 1024 on Windows; 102400 for 100 MB;
//                              --only measures just the kinds of text named (words,hanzi)
// A kind of text is left out at the sizes after one at which a command took over ten seconds.

#include "Application.h"
#include "MainForm.h"
#include "Probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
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

// The most memory the process has held, and what it holds now, in bytes.
std::size_t PeakMemory() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) << 10;
#endif
}

std::size_t HeldMemory() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// What Python's bytes.hex(' ').upper() takes for text, the median of three runs in
// milliseconds, or 0 where python3 cannot be run.
double PythonMilliseconds(const std::string& text) {
#ifdef _WIN32
    (void)text;
    return 0;
#else
    char path[] = "/tmp/WindowBench-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) {
        return 0;
    }
    close(file);
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    const std::string command = std::string("python3 -c \"import sys, time\n"
                                            "data = open(sys.argv[1], 'rb').read()\n"
                                            "times = []\n"
                                            "for _ in range(3):\n"
                                            "    start = time.perf_counter()\n"
                                            "    data.hex(' ').upper()\n"
                                            "    times.append(time.perf_counter() - start)\n"
                                            "print(sorted(times)[1] * 1000)\" ") +
                                path;
    double milliseconds = 0;
    if (FILE* python = popen(command.c_str(), "r"); python != nullptr) {
        if (std::fscanf(python, "%lf", &milliseconds) != 1) {
            milliseconds = 0;
        }
        pclose(python);
    }
    std::remove(path);
    return milliseconds;
#endif
}

// The text's UTF-16 code units, for UTF-8 text.
std::u16string Utf16(std::string_view utf8) {
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (char32_t{static_cast<unsigned char>(utf8[i + k])} & 0x3F);
        }
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        i += length;
    }
    return text;
}

// A fresh copy of text in memory, allocation and first touch of its pages included.
double CopyMilliseconds(const std::u16string& text) {
    return MedianMilliseconds(
        5, [] {},
        [&] {
            const std::u16string copy = text;
            volatile char16_t last = copy.empty() ? 0 : copy.back();
            (void)last;
        });
}

double Ratio(double time, double floor) {
    return floor > 0 ? time / floor : 0;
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

// A keystroke typed at position in the focused box, until it is painted.
double TimeKeystroke(TMemo& memo, int position) {
    return MedianMilliseconds(
        5, [&] { Probe::SetCaretPosition(memo, position); },
        [&] {
            Probe::TypeText(*FormMain, "A");
            Probe::Repaint(*FormMain);
        });
}

// Button1 from the left box's text, Button2 back, then a scroll jump, keystrokes and a
// composition in the hex; prints one row of the table and returns the slower command's time.
double MeasureCommands(const std::string& what, const std::string& text, int runs) {
    TMemo& left = *FormMain->Memo1;
    TMemo& right = *FormMain->Memo2;
    const double button1 = TimeButton1(text, runs);
    const double held = static_cast<double>(HeldMemory()) / static_cast<double>(text.size());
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
    const double peak = static_cast<double>(PeakMemory()) / static_cast<double>(text.size());
    const double python = PythonMilliseconds(text);
    const double scroll = MedianMilliseconds(
        5, [] {},
        [&] {
            Probe::SetScrollOffset(
                right, Probe::ScrollOffset(right) == 0 ? Probe::ScrollRange(right) / 2 : 0);
            Probe::Repaint(*FormMain);
        });
    Probe::SetFocus(right);
    const int hexSize = static_cast<int>(3 * text.size());
    const double keyAtStart = TimeKeystroke(right, 0);
    const double keyInMiddle = TimeKeystroke(right, hexSize / 2);
    const double keyAtEnd = TimeKeystroke(right, hexSize + 5);
#ifdef _WIN32
    const double composition = 0;
#else
    // An input method composing in the middle of the hex: each update of what it composes.
    Probe::SetCaretPosition(right, hexSize / 2);
    Probe::Compose(*FormMain, "zh");
    const double composition = MedianMilliseconds(
        5, [] { Probe::Compose(*FormMain, "zh"); },
        [&] {
            Probe::Compose(*FormMain, "zhong wen");
            Probe::Repaint(*FormMain);
        });
    Probe::Compose(*FormMain, "");
#endif
    std::printf("%-8s %9zu %9.1f %9.1f %8.1f %6.1f %6.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6.1f "
                "%6.1f\n",
                what.c_str(), (text.size() + 512) >> 10, button1, button2, python,
                Ratio(button1, python), Ratio(button2, python), scroll, keyAtStart, keyInMiddle,
                keyAtEnd, composition, held, peak);
    std::fflush(stdout);
    return std::max(button1, button2);
}

// The edits of the whole text in the left box, each until it is painted, against a fresh copy of
// the text's UTF-16; prints one row of the second table.
void MeasureWholeTextEdits(const std::string& what, const std::string& text, int runs) {
    TMemo& left = *FormMain->Memo1;
    const double copy = CopyMilliseconds(Utf16(text));
    const auto filled = [&] {
        left.SetText(text);
        Probe::SetFocus(left);
        Probe::Repaint(*FormMain);
    };
    const auto timed = [&](const std::function<void()>& edit) {
        return [&, edit] {
            edit();
            Probe::Repaint(*FormMain);
        };
    };
    const double selectAll = MedianMilliseconds(
        runs, filled, timed([] { Probe::Press(*FormMain, Probe::Key::SelectAll); }));
    const double deleteAll = MedianMilliseconds(
        runs,
        [&] {
            filled();
            Probe::Press(*FormMain, Probe::Key::SelectAll);
            Probe::Repaint(*FormMain);
        },
        timed([] { Probe::Press(*FormMain, Probe::Key::Delete); }));
    // What the process holds with the box emptied, the text kept for undo.
    const double heldAfterDelete =
        static_cast<double>(HeldMemory()) / static_cast<double>(text.size());
    const double undo = MedianMilliseconds(
        runs,
        [&] {
            filled();
            Probe::Press(*FormMain, Probe::Key::SelectAll);
            Probe::Press(*FormMain, Probe::Key::Delete);
            Probe::Repaint(*FormMain);
        },
        timed([] { Probe::Undo(*FormMain); }));
    const auto emptied = [&] {
        left.SetText("");
        Probe::SetFocus(left);
        Probe::Repaint(*FormMain);
    };
    // The text is on the clipboard before the paste, as another program that copied it put it.
    const double paste = MedianMilliseconds(
        runs,
        [&] {
            emptied();
            Probe::PutOnClipboard(text);
        },
        timed([] { Probe::PasteClipboard(*FormMain); }));
    const double redo = MedianMilliseconds(
        runs,
        [&] {
            emptied();
            Probe::Paste(*FormMain, text);
            Probe::Undo(*FormMain);
            Probe::Repaint(*FormMain);
        },
        timed([] { Probe::Redo(*FormMain); }));
    const double slowest = std::max({selectAll, deleteAll, undo, paste, redo});
    std::printf("%-8s %9zu %10.1f %10.1f %10.1f %10.1f %10.1f %10.2f %8.1f %8.1f\n", what.c_str(),
                (text.size() + 512) >> 10, selectAll, deleteAll, undo, paste, redo, copy,
                Ratio(slowest, copy), heldAfterDelete);
    std::fflush(stdout);
}

constexpr std::string_view kOnly = "--only=";

// Whether name is one of the comma-separated names.
bool Listed(std::string_view names, std::string_view name) {
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find(',', start), names.size());
        if (names.substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::vector<std::size_t> SizesInKilobytes(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (!std::string_view(argv[i]).starts_with(kOnly)) {
            sizes.push_back(std::stoul(argv[i]));
        }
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

// Random characters from U+0020 to U+00FF in UTF-8, up to size bytes: runs of ASCII between
// accented letters, each of two bytes.
std::string Latin1Text(std::size_t size) {
    std::mt19937 random(1);
    std::string text;
    text.reserve(size);
    while (text.size() + 2 <= size) {
        const auto c = static_cast<unsigned>(0x20 + random() % 0xE0);
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            text.push_back(static_cast<char>(0xC0 | c >> 6));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// Random ideographs from U+4E00 to U+9FA5 in UTF-8, up to size bytes: Chinese as it is
// written, with thousands of different characters, where the text above repeats a few.
std::string HanziText(std::size_t size) {
    std::mt19937 random(2);
    std::string text;
    text.reserve(size);
    while (text.size() + 3 <= size) {
        const auto c = static_cast<unsigned>(0x4E00 + random() % (0x9FA6 - 0x4E00));
        text.push_back(static_cast<char>(0xE0 | c >> 12));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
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
    std::printf("Milliseconds from the click until the other box is painted, and what Python's "
                "bytes.hex(' ').upper() takes for the same bytes, with each button's ratio to "
                "it; then a scroll jump, a keystroke at the start, middle and end and an input "
                "method's composition (Linux) in the hex text; the memory held after Button1 "
                "and the peak after Button2, in bytes per byte of text (both with this "
                "benchmark's own copy of the text, one byte per byte of it).\n");
    std::printf("%-8s %9s %9s %9s %8s %6s %6s %7s %7s %7s %7s %7s %6s %6s\n", "text", "size (KB)",
                "Button1", "Button2", "Python", "B1/Py", "B2/Py", "scroll", "key@0", "key@mid",
                "key@end", "compose", "held", "peak");
    // Each kind of text, and for it the slower command's time at the last size measured.
    struct Kind {
        std::string name;
        std::function<std::string(std::size_t)> text;
        bool wholeTextEdits;
        double slowest = 0;
        std::vector<std::size_t> measured = {}; // the sizes its commands were measured at
    };
    std::vector<Kind> kinds = {
        // Words on one unbroken line, like a long pasted paragraph.
        {"words", [](std::size_t size) { return Repeated("Zorvane translates text. ", size); },
         true},
        {"a word", [](std::size_t size) { return std::string(size, 'x'); }, false},
        {"Chinese", [](std::size_t size) { return Repeated("中文字符翻译，", size); }, true},
        {"emoji", [](std::size_t size) { return Repeated("\U0001F600", size); }, true},
        {"Latin-1", Latin1Text, false},
        {"hanzi", HanziText, false},
    };
    bool someKinds = false; // the editing table is left out then
    for (int i = 1; i < argc; ++i) {
        if (const std::string_view only = argv[i]; only.starts_with(kOnly)) {
            someKinds = true;
            std::erase_if(kinds, [&](const Kind& kind) {
                return !Listed(only.substr(kOnly.size()), kind.name);
            });
        }
    }
    const auto leftOut = [](const Kind& kind, std::size_t kilobytes) {
        if (kind.slowest > 10000) {
            std::printf("%-8s %9zu  left out: a command took over ten seconds at the size before\n",
                        kind.name.c_str(), kilobytes);
        }
        return kind.slowest > 10000;
    };
    for (const std::size_t kilobytes : sizes) {
        const std::size_t size = kilobytes << 10;
        const int runs = size > (std::size_t{1} << 20) ? 1 : 3;
        for (Kind& kind : kinds) {
            if (!leftOut(kind, kilobytes)) {
                kind.slowest = MeasureCommands(kind.name, kind.text(size), runs);
                kind.measured.push_back(kilobytes);
            }
        }
    }
    std::printf(
        "\nMilliseconds for edits of the whole text in the left box, until it is "
        "painted (paste from the clipboard, where the text is already), and for a fresh copy of "
        "the text's UTF-16 in memory, with the slowest edit's ratio to it, and the memory held "
        "with "
        "the box emptied by the delete, in bytes per byte of text.\n");
    std::printf("%-8s %9s %10s %10s %10s %10s %10s %10s %8s %8s\n", "text", "size (KB)",
                "select all", "delete", "undo", "paste", "redo", "copy", "ratio", "held");
    for (const std::size_t kilobytes : sizes) {
        const std::size_t size = kilobytes << 10;
        const int runs = size > (std::size_t{1} << 20) ? 1 : 3;
        for (const Kind& kind : kinds) {
            if (kind.wholeTextEdits && std::ranges::count(kind.measured, kilobytes) > 0) {
                MeasureWholeTextEdits(kind.name, kind.text(size), runs);
            }
        }
    }
    std::printf("\n");
    // Editing, for ASCII words as the yardstick and for text beyond ASCII.
    const std::size_t largest =
        sizes.empty() || someKinds ? 0 : *std::ranges::max_element(sizes) << 10;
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
    std::printf("peak memory %zu MB\n", PeakMemory() >> 20);
    Application->Shutdown();
}
