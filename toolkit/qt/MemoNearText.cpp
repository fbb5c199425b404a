/*
 * Cuts a bounded window out of a text around a position and converts positions between the two.
 * The constructor takes a piece a little wider than the reach, uses it where it lies or from a
 * scratch buffer, then trims both ends to a line break or grapheme start. A scratch buffer
 * borrowed from the spares goes back on destruction, so the spares must outlive the window.
 */
#include "MemoNearText.h"

#include "../editor/TextRules.h"
#include "TextSegments.h"

#include <algorithm>
#include <utility>

namespace {

// Units beyond the reach on either side, among which the window's edge is chosen.
constexpr qsizetype kEdge = 1024;
// The most units a window copies.
constexpr std::size_t kMostUnits = 2 * (MemoNearText::kReach + kEdge);

using TextSegments::EndsParagraph;

} // namespace

MemoNearText::TSpares::TSpares(std::size_t count) {
    buffers_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        buffers_.emplace_back().reserve(kMostUnits);
    }
}

std::u16string MemoNearText::TSpares::Take() {
    // With no spare left the window starts from an empty string, and a copy then has to allocate.
    if (buffers_.empty()) {
        return {};
    }
    std::u16string buffer = std::move(buffers_.back());
    buffers_.pop_back();
    return buffer;
}

void MemoNearText::TSpares::Give(std::u16string&& buffer) noexcept {
    // Only as many as were made, each with its room: keeping one needs no memory.
    if (buffers_.size() < buffers_.capacity() && buffer.capacity() >= kMostUnits) {
        buffers_.push_back(std::move(buffer));
    }
}

MemoNearText::MemoNearText(const TTextView& text, qsizetype position, TSpares* spares)
    : spares_(spares) {
    if (spares_ != nullptr) {
        scratch_ = spares_->Take();
    }
    const auto size = static_cast<qsizetype>(text.size());
    const qsizetype at = std::clamp<qsizetype>(position, 0, size);
    // For position 100000 in a long text the piece is [82592, 117408), and trimming looks for a
    // start at 83616 or before.
    const qsizetype low = std::max<qsizetype>(0, at - kReach - kEdge);
    const qsizetype high = std::min(size, at + kReach + kEdge);
    const std::u16string_view piece =
        text.Piece(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low), scratch_);
    if (piece.data() != scratch_.data()) {
        // Clearing leaves the buffer's room, so Give still takes it back; the units now stay valid
        // only as long as the text's store does.
        scratch_.clear();
        store_ = piece.data();
    }
    const QStringView units(piece.data(), static_cast<qsizetype>(piece.size()));
    const qsizetype first = low > 0 ? CleanStart(text, low, units, kEdge) : 0;
    const qsizetype last =
        high < size ? CleanEnd(text, low, units, units.size() - kEdge) : units.size();
    offset_ = first;
    size_ = std::max(first, last) - first;
    start_ = low + first;
}

// Taking spares_ from other makes sure that only one of the two gives the buffer back.
MemoNearText::MemoNearText(MemoNearText&& other) noexcept
    : spares_(std::exchange(other.spares_, nullptr)), scratch_(std::move(other.scratch_)),
      store_(other.store_), offset_(other.offset_), size_(other.size_), start_(other.start_) {}

MemoNearText::~MemoNearText() {
    if (spares_ != nullptr) {
        spares_->Give(std::move(scratch_));
    }
}

QStringView MemoNearText::Text() const {
    // The scratch address is asked for anew because moving a short string can change it.
    const char16_t* units = store_ != nullptr ? store_ : scratch_.data();
    return {units + offset_, size_};
}

qsizetype MemoNearText::In(qsizetype position) const {
    return std::clamp<qsizetype>(position - start_, 0, size_);
}

qsizetype MemoNearText::CleanStart(const TTextView& text, qsizetype low, QStringView units,
                                   qsizetype edge) {
    for (qsizetype i = edge; i > 0; --i) {
        if (EndsParagraph(units[i - 1])) {
            return i;
        }
    }
    return GraphemeStartIn(text, low, edge);
}

qsizetype MemoNearText::CleanEnd(const TTextView& text, qsizetype low, QStringView units,
                                 qsizetype edge) {
    for (qsizetype i = edge; i < units.size(); ++i) {
        if (EndsParagraph(units[i])) {
            return i + 1;
        }
    }
    return GraphemeStartIn(text, low, edge);
}

qsizetype MemoNearText::GraphemeStartIn(const TTextView& text, qsizetype low, qsizetype edge) {
    // The grapheme is looked up in the whole text, so units before low can count too.
    return static_cast<qsizetype>(
               TextRules::GraphemeStart(text, static_cast<std::size_t>(low + edge))) -
           low;
}
