#pragma once

// A window of the box's text around a position, as UTF-16 for an input method: tens of
// thousands of units on either side of it, however long the text, so that what looks near the
// caret costs the same in a text of megabytes as in a short one. The window starts and ends
// where a character as the user sees it (a grapheme) does, after a line break where there is one
// near its edge, so that what the routines find well inside it is what they find in the whole
// text.

#include "../editor/TextView.h"

#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

class MemoNearText {
public:
    // Units on either side of the position the window holds, but for where it is cut to a
    // character's start.
    static constexpr qsizetype kReach = qsizetype{1} << 14;

    // Buffers for windows' copies, made once and used again, so that reading near the caret
    // needs no memory: a step that can no longer fail (after an edit) reads there too.
    class TSpares {
    public:
        // Room for count windows at once.
        explicit TSpares(std::size_t count);
        std::u16string Take();
        void Give(std::u16string&& buffer) noexcept;

    private:
        std::vector<std::u16string> buffers_;
    };

    // The window of text around position (clamped to the text), copied, where it must be, into
    // one of spares if there is one left.
    MemoNearText(const TTextView& text, qsizetype position, TSpares* spares = nullptr);
    MemoNearText(MemoNearText&& other) noexcept;
    MemoNearText(const MemoNearText&) = delete;
    MemoNearText& operator=(const MemoNearText&) = delete;
    MemoNearText& operator=(MemoNearText&&) = delete;
    ~MemoNearText();

    // The window's units, the text's units [Start(), End()).
    QStringView Text() const;
    qsizetype Start() const { return start_; }
    qsizetype End() const { return start_ + size_; }
    // A position in the text as an offset in the window, clamped to it, and back.
    qsizetype In(qsizetype position) const;
    qsizetype Out(qsizetype offset) const { return start_ + offset; }
    // Whether the window holds [from, to), both positions in the text.
    bool Holds(qsizetype from, qsizetype to) const { return from >= start_ && to <= End(); }

private:
    // Where a window cut from units, text's units from low on, can start: after the last line
    // break before edge, or else at the start of the grapheme at edge; and where it can end:
    // after the first line break from edge on, or else at the grapheme at edge.
    static qsizetype CleanStart(const TTextView& text, qsizetype low, QStringView units,
                                qsizetype edge);
    static qsizetype CleanEnd(const TTextView& text, qsizetype low, QStringView units,
                              qsizetype edge);
    // The start of the grapheme of text at low + edge, as an offset from low.
    static qsizetype GraphemeStartIn(const TTextView& text, qsizetype low, qsizetype edge);

    TSpares* spares_ = nullptr;       // where scratch_ goes back to
    std::u16string scratch_;          // the units, where they had to be copied or widened
    const char16_t* store_ = nullptr; // or the units where they lie in the store
    qsizetype offset_ = 0;            // where the window starts in them
    qsizetype size_ = 0;
    qsizetype start_ = 0;
};
