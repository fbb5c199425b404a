/*
 * Copies a range of a text into one reference-counted string, narrow or wide but not both, so
 * copies of the object share the units.
 */
#include "KeptText.h"

#include <algorithm>

TKeptText TKeptText::Of(const TTextView& text, std::size_t from, std::size_t count) {
    TKeptText kept;
    if (count == 0) {
        return kept;
    }
    if (text.Narrow()) {
        auto narrow = std::make_shared<std::string>();
        narrow->reserve(count);
        // A run stops at the store's gap: with the gap at 5, units 3 to 8 come as two, then three.
        for (std::size_t i = from; i < from + count;) {
            const TTextView::TRun run = text.RunAt(i);
            const std::size_t n = std::min(run.Size, from + count - i);
            narrow->append(run.Narrow, n);
            i += n;
        }
        kept.narrow_ = std::move(narrow);
    } else {
        auto wide = std::make_shared<std::u16string>(count, u'\0');
        text.CopyOut(from, count, wide->data());
        kept.wide_ = std::move(wide);
    }
    return kept;
}

// The view points into the shared string, so some TKeptText holding that string must outlive it.
TTextView TKeptText::View() const {
    if (narrow_) {
        return TTextView::Latin1(*narrow_);
    }
    return wide_ ? TTextView(*wide_) : TTextView();
}
