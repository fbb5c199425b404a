#include "GapText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The room the store keeps beyond the text, however short the text.
constexpr std::size_t kLeastGap = 4096;
// A deletion of this many units or more gives the memory it leaves in the gap back: what a
// box emptied of megabytes holds is then what it held before they came.
constexpr std::size_t kReleasedRemoval = std::size_t{1} << 20;

// Whether every unit is below U+0100, one byte each in a narrow store.
bool FitsOneByte(std::u16string_view units) {
    char16_t all = 0;
    for (const char16_t unit : units) {
        all |= unit;
    }
    return all < 0x100;
}

// The gap a store of size units gets when it is made anew: an eighth of the text, for the
// typing that follows.
std::size_t GapFor(std::size_t size, std::size_t room) {
    return std::max({room, size / 8, kLeastGap});
}

// Units [from, from + count) of text, written to out at out's width: each of them fits it.
void CopyUnits(const TTextView& text, std::size_t from, std::size_t count, char16_t* out) {
    text.CopyOut(from, count, out);
}

void CopyUnits(const TTextView& text, std::size_t from, std::size_t count, char* out) {
    for (std::size_t i = from; i < from + count;) {
        const TTextView::TRun run = text.RunAt(i);
        const std::size_t n = std::min(run.Size, from + count - i);
        std::memcpy(out, run.Narrow, n);
        out += n;
        i += n;
    }
}

} // namespace

template <class Unit> TGapText::TUnits<Unit> TGapText::Allocate(std::size_t count) {
    return TUnits<Unit>(static_cast<Unit*>(::operator new(count * sizeof(Unit))));
}

// A store of text's units with a gap of gap units at gapStart, left unwritten.
template <class Unit>
TGapText::TUnits<Unit> TGapText::Regapped(const TTextView& text, std::size_t gapStart,
                                          std::size_t gap) {
    TUnits<Unit> store = Allocate<Unit>(text.size() + gap);
    CopyUnits(text, 0, gapStart, store.get());
    CopyUnits(text, gapStart, text.size() - gapStart, store.get() + gapStart + gap);
    return store;
}

TGapText::TGapText(const TGapText& other)
    : capacity_(other.capacity_), gapStart_(other.gapStart_), gapLength_(other.gapLength_),
      held_(other.held_), heldAt_(other.heldAt_) {
    const TTextView text = other.View();
    if (other.wide_) {
        wide_ = Regapped<char16_t>(text, gapStart_, gapLength_);
    } else if (other.narrow_) {
        narrow_ = Regapped<char>(text, gapStart_, gapLength_);
    }
    if (!held_.empty()) {
        Put(gapStart_ + gapLength_ - held_.size(), held_);
    }
}

TGapText::TGapText(TGapText&& other) noexcept
    : narrow_(std::move(other.narrow_)), wide_(std::move(other.wide_)),
      capacity_(std::exchange(other.capacity_, 0)), gapStart_(std::exchange(other.gapStart_, 0)),
      gapLength_(std::exchange(other.gapLength_, 0)), held_(std::move(other.held_)),
      heldAt_(std::exchange(other.heldAt_, 0)) {
    other.held_.clear();
}

TGapText& TGapText::operator=(TGapText&& other) noexcept {
    if (this != &other) {
        narrow_ = std::move(other.narrow_);
        wide_ = std::move(other.wide_);
        capacity_ = std::exchange(other.capacity_, 0);
        gapStart_ = std::exchange(other.gapStart_, 0);
        gapLength_ = std::exchange(other.gapLength_, 0);
        held_ = std::move(other.held_);
        other.held_.clear();
        heldAt_ = std::exchange(other.heldAt_, 0);
    }
    return *this;
}

TGapText& TGapText::operator=(const TGapText& other) {
    if (this != &other) {
        TGapText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TGapText::Assign(std::u16string_view text) {
    const std::size_t size = text.size();
    if (FitsOneByte(text)) {
        AssignNarrow(size, [&](char* units) {
            std::transform(text.begin(), text.end(), units,
                           [](char16_t unit) { return static_cast<char>(unit); });
            return size;
        });
        return;
    }
    const std::size_t capacity = size + GapFor(size, 0);
    TUnits<char16_t> store = Allocate<char16_t>(capacity);
    std::copy(text.begin(), text.end(), store.get());
    wide_ = std::move(store);
    narrow_.reset();
    Took(capacity, size);
}

void TGapText::AssignNarrow(std::size_t most, const std::function<std::size_t(char*)>& fill) {
    // The gap's memory is never written here: until typing reaches it, it costs nothing.
    const std::size_t capacity = most + GapFor(most, 0);
    TUnits<char> store = Allocate<char>(capacity);
    const std::size_t size = std::min(fill(store.get()), most);
    narrow_ = std::move(store);
    wide_.reset();
    Took(capacity, size);
}

void TGapText::Took(std::size_t capacity, std::size_t size) {
    capacity_ = capacity;
    gapStart_ = size;
    gapLength_ = capacity - size;
    Drop();
}

TTextView TGapText::View() const {
    if (wide_) {
        return {wide_.get(), gapStart_, wide_.get() + gapLength_, Size()};
    }
    return {narrow_.get(), gapStart_, narrow_.get() + gapLength_, Size()};
}

std::u16string TGapText::Copy(std::size_t from, std::size_t count) const {
    const TTextView text = View();
    from = std::min(from, text.size());
    count = std::min(count, text.size() - from);
    // Appended a piece at a time, so that the copy's memory is written once, not zeroed first.
    std::u16string copy;
    copy.reserve(count);
    std::array<char16_t, 4096> wide{};
    for (std::size_t i = from; i < from + count;) {
        const TTextView::TRun run = text.RunAt(i);
        const std::size_t n = std::min(run.Size, from + count - i);
        if (run.Wide != nullptr) {
            copy.append(run.Wide, n);
            i += n;
            continue;
        }
        const std::size_t piece = std::min(n, wide.size());
        text.CopyOut(i, piece, wide.data());
        copy.append(wide.data(), piece);
        i += piece;
    }
    return copy;
}

void TGapText::Replace(std::size_t from, std::size_t removed, std::u16string_view with) {
    const std::less<const char16_t*> before;
    if (wide_ && !with.empty() && !before(with.data(), wide_.get()) &&
        before(with.data(), wide_.get() + capacity_)) {
        // Units of this very text, which moving the gap would move under them.
        Replace(from, removed, std::u16string(with));
        return;
    }
    const bool widens = !wide_ && !FitsOneByte(with);
    if (widens || with.size() > gapLength_ + removed) {
        Regap(with.size() > removed ? with.size() - removed : 0, wide_ || widens);
    }
    Drop();
    // The gap moves to the end of what is removed, and the edit takes or gives units at its
    // front.
    MoveGap(from + removed);
    Put(from, with);
    gapStart_ = from + with.size();
    gapLength_ = gapLength_ + removed - with.size();
    if (removed >= kReleasedRemoval) {
        ReleaseGap();
    }
}

void TGapText::ReleaseGap() const noexcept {
#ifdef __linux__
    const std::size_t unit = wide_ ? sizeof(char16_t) : 1;
    const auto* base = wide_ ? reinterpret_cast<const char*>(wide_.get()) : narrow_.get();
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto gapStart = reinterpret_cast<std::uintptr_t>(base + gapStart_ * unit);
    const auto gapEnd = reinterpret_cast<std::uintptr_t>(base + (gapStart_ + gapLength_) * unit);
    const std::uintptr_t first = (gapStart + page - 1) / page * page;
    const std::uintptr_t last = gapEnd / page * page;
    if (last > first) {
        // The store's own memory, which nothing else uses: only its contents go.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
#endif
}

std::u16string TGapText::Hold(std::size_t position, std::u16string units) {
    // Room for the units and for the longer ones an input method goes on to compose, so that
    // they need no new store.
    const bool widens = !wide_ && !FitsOneByte(units);
    if (widens || units.size() > gapLength_) {
        Regap(units.size() + kLeastGap, wide_ || widens);
    }
    MoveGap(position);
    Put(gapStart_ + gapLength_ - units.size(), units);
    std::swap(held_, units);
    heldAt_ = position;
    return units;
}

TTextView TGapText::HeldView() const {
    if (held_.empty()) {
        return View();
    }
    // The gap has stayed where the units were held, and they at its end.
    const std::size_t after = gapLength_ - held_.size();
    const std::size_t size = Size() + held_.size();
    if (wide_) {
        return {wide_.get(), gapStart_, wide_.get() + after, size};
    }
    return {narrow_.get(), gapStart_, narrow_.get() + after, size};
}

void TGapText::Regap(std::size_t room, bool wide) {
    const std::size_t gap = GapFor(Size(), room);
    const TTextView text = View();
    if (wide) {
        wide_ = Regapped<char16_t>(text, gapStart_, gap);
        narrow_.reset();
    } else {
        narrow_ = Regapped<char>(text, gapStart_, gap);
    }
    capacity_ = Size() + gap;
    gapLength_ = gap;
}

void TGapText::Put(std::size_t at, std::u16string_view units) {
    if (wide_) {
        std::copy(units.begin(), units.end(), wide_.get() + at);
    } else {
        std::transform(units.begin(), units.end(), narrow_.get() + at,
                       [](char16_t unit) { return static_cast<char>(unit); });
    }
}

template <class Unit> void TGapText::MoveGapIn(Unit* units, std::size_t position) {
    if (position < gapStart_) {
        std::copy_backward(units + position, units + gapStart_, units + gapStart_ + gapLength_);
    } else if (position > gapStart_) {
        std::copy(units + gapStart_ + gapLength_, units + position + gapLength_, units + gapStart_);
    }
    gapStart_ = position;
}

void TGapText::MoveGap(std::size_t position) {
    if (wide_) {
        MoveGapIn(wide_.get(), position);
    } else {
        MoveGapIn(narrow_.get(), position);
    }
}
