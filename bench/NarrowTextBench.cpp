// Narrow text both ways on texts of 1 MB, against the floor: the system converting the same bytes
// in one call, unchecked. Prints the median of several runs, in milliseconds. Needs nothing but
// the system, so that it runs under Wine too.

#include "NarrowText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

constexpr std::size_t kSize = 1 << 20;
constexpr int kRuns = 7;

double MedianMilliseconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Lines of Chinese with ASCII words and digits among it, CR LF after each.
std::u16string ChineseText(std::size_t units) {
    std::mt19937 random(7);
    std::u16string text;
    while (text.size() < units) {
        for (int i = 0; i < 30; ++i) {
            if (random() % 4 == 0) {
                text += u"abc 123 ";
            } else {
                text.push_back(static_cast<char16_t>(0x4E00 + random() % 0x5000));
            }
        }
        text += u"\r\n";
    }
    return text;
}

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(42);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() % 256);
    }
    return bytes;
}

std::string HexText(std::size_t size) {
    std::string hex;
    const std::string bytes = RandomBytes(size / 3);
    for (const char c : bytes) {
        const auto value = static_cast<unsigned char>(c);
        hex += "0123456789ABCDEF"[value >> 4];
        hex += "0123456789ABCDEF"[value & 15];
        hex += ' ';
    }
    return hex;
}

// The system's own conversion of bytes to UTF-16 in one call: no check, no kept bytes.
std::size_t Floor(const std::string& codeset, const std::string& bytes) {
    std::u16string text(bytes.size() * 2, u'\0');
#ifdef _WIN32
    const UINT page =
        codeset == "UTF-8" ? CP_UTF8 : static_cast<UINT>(std::stoul(codeset.substr(2)));
    return static_cast<std::size_t>(MultiByteToWideChar(
        page, 0, bytes.data(), static_cast<int>(bytes.size()),
        reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size())));
#else
    const iconv_t converter = iconv_open("UTF-16LE", codeset.c_str());
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = text.size() * 2;
    // Past invalid bytes one at a time, as the floor of any conversion that keeps them.
    while (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
           inLeft > 0) {
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    return text.size() * 2 - outLeft;
#endif
}

void Measure(const char* name, const TNarrowText& set, const std::string& bytes) {
    std::u16string text;
    const double toUtf16 = MedianMilliseconds([&] { text = set.ToUtf16(bytes); });
    std::string back;
    const double fromUtf16 = MedianMilliseconds([&] { back = set.FromUtf16(text); });
    std::size_t floorUnits = 0;
    const double floor = MedianMilliseconds([&] { floorUnits = Floor(set.Codeset(), bytes); });
    std::printf("%-34s %-8s %8.1f %10.1f %8.1f %s\n", name, set.Codeset().c_str(), toUtf16,
                fromUtf16, floor, back == bytes ? "" : "  (did not come back!)");
}

} // namespace

int main() {
#ifdef _WIN32
    const TNarrowText utf8("CP65001");
    const TNarrowText gbk("CP936");
#else
    const TNarrowText utf8("UTF-8");
    const TNarrowText gbk("GBK");
#endif
    std::printf("%-34s %-8s %8s %10s %8s   (ms, median of %d, 1 MB each)\n", "text", "set",
                "ToUtf16", "FromUtf16", "floor", kRuns);
    const std::u16string chinese = ChineseText(kSize / 3);
    for (const TNarrowText* set : {&utf8, &gbk}) {
        std::string bytes = set->FromUtf16(chinese);
        Measure("Chinese, ASCII words, lines", *set, bytes);
        bytes.insert(bytes.size() / 2, 1, '\xFF');
        Measure("the same with one kept byte", *set, bytes);
    }
    std::string lines;
    while (lines.size() < kSize) {
        lines += utf8.FromUtf16(u"中文\r\n");
    }
    Measure("short lines (131072)", utf8, lines);
    Measure("hex text", utf8, HexText(kSize));
    Measure("random bytes", utf8, RandomBytes(kSize));
    Measure("random bytes", gbk, RandomBytes(kSize));
}
