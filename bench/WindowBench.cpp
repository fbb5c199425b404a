// The commands as a user feels them: from the click until the target box is laid out and
// painted, for one unbroken line of text; then a scroll jump in the filled box. Prints the
// median of a few runs in milliseconds. Needs a display (scripts/run-on-display.sh).

#include "Application.h"
#include "MainForm.h"
#include "Probe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

double MedianMilliseconds(int runs, const std::function<void()>& setUp,
                          const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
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

} // namespace

int main(int argc, char** argv) {
    // The largest size to measure, in KB; 10240 by default.
    const std::size_t largest = argc > 1 ? std::stoul(argv[1]) << 10 : std::size_t{10} << 20;
    Application->Initialize();
    Application->CreateForm(FormMain);
    FormMain->Show();
    Probe::Repaint(*FormMain);
    const TNarrowText utf8("UTF-8");
    Probe::UseNarrowText(*FormMain->Memo1, utf8);
    Probe::UseNarrowText(*FormMain->Memo2, utf8);
    for (const std::size_t size :
         {std::size_t{100} << 10, std::size_t{1} << 20, std::size_t{10} << 20}) {
        if (size > largest) {
            break;
        }
        const int runs = size > (std::size_t{1} << 20) ? 1 : 3;
        // Words on one unbroken line, like a long pasted paragraph.
        std::string text;
        while (text.size() < size) {
            text += "Zorvane translates text. ";
        }
        text.resize(size);
        const double button1 = MedianMilliseconds(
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
        const double button2 = MedianMilliseconds(
            runs,
            [&] {
                FormMain->Memo1->SetText("");
                Probe::Repaint(*FormMain);
            },
            [&] {
                FormMain->Button2->Click();
                Probe::Repaint(*FormMain);
            });
        const double scroll = MedianMilliseconds(
            5, [] {},
            [&] {
                TMemo& memo = *FormMain->Memo2;
                Probe::SetScrollOffset(
                    memo, Probe::ScrollOffset(memo) == 0 ? Probe::ScrollRange(memo) / 2 : 0);
                Probe::Repaint(*FormMain);
            });
        std::printf(
            "%8zu KB  Button1 %9.1f ms  Button2 %9.1f ms  scroll jump in %zu KB of hex %7.1f ms\n",
            size >> 10, button1, button2, 3 * size >> 10, scroll);
        std::fflush(stdout);
    }
    Application->Shutdown();
}
