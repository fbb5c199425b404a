#include "IcuText.h"

#include "Utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>

namespace {

// Units of a one-byte store widened at a time, and how many of them lie before the unit asked
// for, so that a step back needs no new chunk.
constexpr std::size_t kChunk = 1024;
constexpr std::size_t kChunkBehind = kChunk / 4;

// What a UText over a view holds beside ICU's own fields: the view, and a chunk of it copied as
// UTF-16 where it is held at one byte a unit or where the gap splits a surrogate pair.
struct TExtra {
    TTextView Text;
    char16_t Copied[kChunk];
};

TExtra& ExtraOf(const UText* ut) {
    return *static_cast<TExtra*>(ut->pExtra);
}

// Makes [start, limit) the chunk, index within it, where the units lie or copied.
void SetChunk(UText* ut, std::size_t start, std::size_t limit, std::size_t index, bool copy) {
    TExtra& extra = ExtraOf(ut);
    if (copy) {
        extra.Text.CopyOut(start, limit - start, extra.Copied);
        ut->chunkContents = reinterpret_cast<const UChar*>(extra.Copied);
    } else {
        ut->chunkContents = reinterpret_cast<const UChar*>(extra.Text.RunAt(start).Wide);
    }
    ut->chunkNativeStart = static_cast<int64_t>(start);
    ut->chunkNativeLimit = static_cast<int64_t>(limit);
    ut->chunkLength = static_cast<int32_t>(limit - start);
    ut->nativeIndexingLimit = ut->chunkLength;
    ut->chunkOffset = static_cast<int32_t>(index - start);
}

// Sets the chunk that holds unit i, with index (i or i + 1) the position in it.
void ChunkHolding(UText* ut, std::size_t i, std::size_t index) {
    const TTextView& text = ExtraOf(ut).Text;
    const std::size_t gap = text.Gap();
    const std::size_t pieceStart = i < gap ? 0 : gap;
    const std::size_t pieceEnd = i < gap ? gap : text.size();
    if (text.Narrow()) {
        const std::size_t start = std::max(pieceStart, i > kChunkBehind ? i - kChunkBehind : 0);
        const std::size_t limit = std::min(pieceEnd, start + kChunk);
        SetChunk(ut, start, limit, index, true);
        return;
    }
    // A chunk must hold whole code points: a pair the gap splits is copied on its own.
    if (gap > 0 && gap < text.size() && Utf16::SplitsPair(text, gap)) {
        if (i + 1 == gap || i == gap) {
            SetChunk(ut, gap - 1, gap + 1, index, true);
            return;
        }
        const std::size_t start = i < gap ? pieceStart : gap + 1;
        const std::size_t limit = i < gap ? gap - 1 : pieceEnd;
        SetChunk(ut, start, limit, index, false);
        return;
    }
    SetChunk(ut, pieceStart, pieceEnd, index, false);
}

UBool Access(UText* ut, int64_t nativeIndex, UBool forward) {
    const std::size_t size = ExtraOf(ut).Text.size();
    const std::size_t index =
        static_cast<std::size_t>(std::clamp<int64_t>(nativeIndex, 0, static_cast<int64_t>(size)));
    const bool inChunk =
        forward ? nativeIndex >= ut->chunkNativeStart && nativeIndex < ut->chunkNativeLimit
                : nativeIndex > ut->chunkNativeStart && nativeIndex <= ut->chunkNativeLimit;
    if (inChunk) {
        ut->chunkOffset = static_cast<int32_t>(nativeIndex - ut->chunkNativeStart);
        return true;
    }
    if (size == 0) {
        ut->chunkContents = nullptr;
        ut->chunkNativeStart = ut->chunkNativeLimit = 0;
        ut->chunkLength = ut->nativeIndexingLimit = ut->chunkOffset = 0;
        return false;
    }
    // Out of the text: the chunk at its end or start, the position pinned there.
    if (forward && index >= size) {
        ChunkHolding(ut, size - 1, size);
        return false;
    }
    if (!forward && index == 0) {
        ChunkHolding(ut, 0, 0);
        return false;
    }
    ChunkHolding(ut, forward ? index : index - 1, index);
    return true;
}

int64_t NativeLength(UText* ut) {
    return static_cast<int64_t>(ExtraOf(ut).Text.size());
}

int32_t Extract(UText* ut, int64_t nativeStart, int64_t nativeLimit, UChar* dest,
                int32_t destCapacity, UErrorCode* status) {
    if (U_FAILURE(*status)) {
        return 0;
    }
    if (destCapacity < 0 || (dest == nullptr && destCapacity > 0) || nativeStart > nativeLimit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const TTextView& text = ExtraOf(ut).Text;
    const auto size = static_cast<int64_t>(text.size());
    const auto start = static_cast<std::size_t>(std::clamp<int64_t>(nativeStart, 0, size));
    const auto limit = static_cast<std::size_t>(std::clamp<int64_t>(nativeLimit, 0, size));
    const auto length = static_cast<int32_t>(limit - start);
    const std::size_t copied = std::min<std::size_t>(limit - start, std::size_t(destCapacity));
    text.CopyOut(start, copied, reinterpret_cast<char16_t*>(dest));
    utext_setNativeIndex(ut, nativeLimit);
    // Terminated where there is room, as ICU's own texts extract.
    if (length < destCapacity) {
        dest[length] = 0;
    } else if (length == destCapacity) {
        *status = U_STRING_NOT_TERMINATED_WARNING;
    } else {
        *status = U_BUFFER_OVERFLOW_ERROR;
    }
    return length;
}

UText* Clone(UText* dest, const UText* src, UBool deep, UErrorCode* status);

// ICU asks for the functions that read the text through this table; the text cannot be
// changed through it.
const UTextFuncs kFunctions = {sizeof(UTextFuncs),
                               0,
                               0,
                               0,
                               Clone,
                               NativeLength,
                               Access,
                               Extract,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};

// A shallow copy: the copy reads the same store, with a chunk of its own where one was copied.
UText* Clone(UText* dest, const UText* src, UBool deep, UErrorCode* status) {
    if (U_FAILURE(*status)) {
        return dest;
    }
    if (deep) {
        *status = U_UNSUPPORTED_ERROR;
        return dest;
    }
    dest = utext_setup(dest, sizeof(TExtra), status);
    if (U_FAILURE(*status)) {
        return dest;
    }
    dest->pFuncs = &kFunctions;
    dest->providerProperties = src->providerProperties;
    const TExtra& from = ExtraOf(src);
    TExtra& to = ExtraOf(dest);
    to.Text = from.Text;
    dest->chunkContents = src->chunkContents;
    const auto* copied = reinterpret_cast<const UChar*>(from.Copied);
    if (src->chunkContents == copied) {
        std::memcpy(to.Copied, from.Copied,
                    static_cast<std::size_t>(src->chunkLength) * sizeof(char16_t));
        dest->chunkContents = reinterpret_cast<const UChar*>(to.Copied);
    }
    dest->chunkNativeStart = src->chunkNativeStart;
    dest->chunkNativeLimit = src->chunkNativeLimit;
    dest->chunkLength = src->chunkLength;
    dest->nativeIndexingLimit = src->nativeIndexingLimit;
    dest->chunkOffset = src->chunkOffset;
    return dest;
}

} // namespace

TIcuText::TIcuText() = default;

TIcuText::~TIcuText() {
    utext_close(&text_);
}

UText* TIcuText::Over(const TTextView& text) {
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_setup(&text_, sizeof(TExtra), &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ut->pFuncs = &kFunctions;
    ut->providerProperties = 0;
    ExtraOf(ut).Text = text;
    // No chunk yet: the first access sets one.
    ut->chunkContents = nullptr;
    ut->chunkNativeStart = ut->chunkNativeLimit = 0;
    ut->chunkLength = ut->nativeIndexingLimit = ut->chunkOffset = 0;
    // ICU expects the first chunk to be there once set up.
    Access(ut, 0, true);
    return ut;
}

icu::BreakIterator* BreakIteratorOver(TBreakKind kind, const TTextView& text) {
    struct TIterators {
        TIcuText Text;
        std::unique_ptr<icu::BreakIterator> Made[4];
        bool Failed[4] = {};
    };
    thread_local TIterators iterators;
    const auto k = static_cast<std::size_t>(kind);
    std::unique_ptr<icu::BreakIterator>& iterator = iterators.Made[k];
    if (iterator == nullptr && !iterators.Failed[k]) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& root = icu::Locale::getRoot();
        switch (kind) {
        case TBreakKind::Grapheme:
            iterator.reset(icu::BreakIterator::createCharacterInstance(root, status));
            break;
        case TBreakKind::Word:
            iterator.reset(icu::BreakIterator::createWordInstance(root, status));
            break;
        case TBreakKind::Sentence:
            iterator.reset(icu::BreakIterator::createSentenceInstance(root, status));
            break;
        case TBreakKind::Line:
            iterator.reset(icu::BreakIterator::createLineInstance(root, status));
            break;
        }
        if (U_FAILURE(status)) {
            iterator.reset();
        }
        // Rules that cannot be loaded stay so; a failure for want of memory may pass.
        iterators.Failed[k] = iterator == nullptr && status != U_MEMORY_ALLOCATION_ERROR;
    }
    if (iterator == nullptr) {
        return nullptr;
    }
    UText* ut = iterators.Text.Over(text);
    if (ut == nullptr) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    iterator->setText(ut, status);
    return U_SUCCESS(status) ? iterator.get() : nullptr;
}
