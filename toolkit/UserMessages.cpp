/*
 * Builds the Chinese sentences of the default error box and chooses the one that fits an
 * exception. The functions share no state and return a new string, so they can be called in any
 * order. The fixed messages are plain literals, while the two notices of lost text splice in
 * counts and, for replaced characters, the name of the set. Where the advice depends on the
 * platform, the preprocessor selects the wording. ErrorText sorts an exception by its dynamic type
 * and reports with the text which encoding it is in.
 */
#include "UserMessages.h"

#include "Scaling.h"
#include "UserError.h"

#include <new>
#include <stdexcept>

namespace UserMessages {

namespace {

std::string Number(std::size_t n) {
    return std::to_string(n);
}

#ifdef _WIN32
// The code page a set's name stands for, as Windows users know it.
std::string CodePageName(std::string_view codeset) {
    if (codeset == "GBK") {
        return "936";
    }
    if (codeset == "GB18030") {
        return "54936";
    }
    if (codeset == "UTF-8") {
        return "65001";
    }
    // Any other name loses a leading "CP", so "CP1252" gives "1252"; a name without that prefix is
    // shown unchanged.
    return std::string(codeset.starts_with("CP") ? codeset.substr(2) : codeset);
}

// How to keep characters the system code page cannot hold. Only the system locale decides the
// code page, so the advice changes the whole system; the UTF-8 code page is offered by Windows
// 10 version 1803 and later only, so Windows 7 and 8 get the advice that works there.
std::string KeepCharactersOnWindows() {
    return "要保留这些字符，只能更改整个系统的设置，它对所有程序都起作用，改后须重新启动计算机："
           "在控制面板的“区域”（Windows 7 中为“区域和语言”）中打开“管理”页，点“更改系统区域设置”"
           "。\n"
           "Windows 10 版本 1803 及以后的版本（包括 Windows 11）在那里有“使用 Unicode UTF-8 "
           "提供全球语言支持”一项，选中后系统代码页成为 UTF-8，所有字符都能保留，但一些较旧的"
           "程序可能因此显示乱码。\n"
           "Windows 7、Windows 8 和更早的 Windows 10 没有这一项：如果这些字符同属一种语言（例如"
           "日文），请把系统区域设置改为这种语言；表情符号等不属于任何一种语言的字符在这些版本中"
           "无法保留。";
}
#endif

} // namespace

std::string OkButton() {
    return "确定";
}

std::string OutOfMemory() {
    return "内存不足，这次操作没有完成。请关闭一些其他程序，或把文本分成较小的几段，再试一次。";
}

std::string NoRoomInBox() {
    return "文本框没有足够的内存放下这么长的文本，文本框已清空。请关闭一些其他程序，或把文本分成"
           "较小的几段，再试一次。";
}

std::string TextTooLong() {
    return "文本太长，超出了文本框能容纳的长度，这次操作没有完成。请把文本分成较短的几段，分别"
           "转换。";
}

std::string ConversionFailed() {
    return "文字无法在文本框和系统的字符集之间转换，这次操作没有完成。请再试一次；如果仍然不行，"
           "请重新启动本程序。";
}

std::string NoUsableCharacterSet() {
#ifdef _WIN32
    return "本程序无法使用系统的字符集，窗口无法打开。请在 Windows 的区域设置中换用其他系统区域"
           "设置（例如“中文(简体，中国)”），然后重新启动本程序。";
#else
    return "本程序无法使用当前区域设置的字符集，窗口无法打开。请在简体中文或 UTF-8 的区域设置"
           "（例如 zh_CN.UTF-8）下重新启动本程序。";
#endif
}

std::string NoDisplay() {
    return "本程序无法打开窗口：找不到可以使用的图形显示。请在图形桌面中启动本程序；从终端启动时，"
           "请确认已设置 DISPLAY 或 WAYLAND_DISPLAY。在 Wayland 桌面上，请安装 qt6-wayland "
           "软件包（sudo apt install qt6-wayland），或启用 XWayland 后以 QT_QPA_PLATFORM=xcb "
           "启动本程序。";
}

std::string WindowNotCreated() {
    return "系统无法创建本程序的窗口，可能是系统资源不足。请关闭一些窗口或程序，然后重新启动本"
           "程序。";
}

std::string ZeroByteNotShown(std::size_t zeroAt, std::size_t after) {
    // zeroAt counts from 0, so it is also the number of bytes shown before the zero. For the five
    // bytes "ab", zero, "cd", zeroAt is 2 and after is 2: the notice names byte 3, says 2 bytes
    // are shown and that 2 more follow unseen.
    const std::string shown =
        zeroAt == 0 ? "文本框是空的" : "文本框只显示了它前面的 " + Number(zeroAt) + " 个字节";
    const std::string lost =
        after == 0 ? "它是最后一个字节" : "它后面还有 " + Number(after) + " 个字节没有显示";
    return "文本框无法显示零字节（00）：第 " + Number(zeroAt + 1) + " 个字节是零字节，" + shown +
           "，" + lost + "。转换前的文本没有改变，其中仍有全部数据。";
}

std::string CharactersReplaced(std::size_t count, std::string_view codeset) {
#ifdef _WIN32
    const std::string page = CodePageName(codeset);
    std::string text = "文本框中有 " + Number(count) + " 个字符无法用系统的字符集（代码页 " + page +
                       "）表示，转换时已变为“?”（3F）。";
    // Compared after the mapping, so "UTF-8" and "CP65001" both count as UTF-8 and get no advice
    // to switch to it.
    if (page != "65001") {
        text += KeepCharactersOnWindows();
    }
#else
    std::string text = "文本框中有 " + Number(count) + " 个字符无法用字符集 " +
                       std::string(codeset) + " 表示，转换时已变为“?”（3F）。";
    if (codeset != "UTF-8") {
        text += "要保留这些字符，请在 UTF-8 的区域设置（例如 zh_CN.UTF-8）下重新启动本程序。";
    }
#endif
    return text;
}

TErrorText ErrorText(const std::exception& error) {
    // The casts also match derived classes, such as std::bad_array_new_length under
    // std::bad_alloc. A std::runtime_error that is not an EUserError matches none of the three and
    // reaches the last return.
    if (dynamic_cast<const EUserError*>(&error) != nullptr) {
        return {error.what(), true};
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return {OutOfMemory(), true};
    }
    if (dynamic_cast<const std::length_error*>(&error) != nullptr) {
        return {TextTooLong(), true};
    }
    // what() is passed on unconverted, so Utf8 must be false here for the caller to decode it by
    // the system's set.
    return {ErrorBoxText(error.what()), false};
}

} // namespace UserMessages
