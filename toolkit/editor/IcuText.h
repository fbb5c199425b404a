#pragma once

// A text view as ICU reads text (a UText): the units before the store's gap and those after it
// handed out where they lie, a one-byte store widened a small chunk at a time, so that ICU's
// iterators walk a text of any length without a copy of it.

#include "TextView.h"

#include <unicode/utext.h>
#include <unicode/uversion.h>

class TIcuText {
public:
    TIcuText();
    ~TIcuText();
    TIcuText(const TIcuText&) = delete;
    TIcuText& operator=(const TIcuText&) = delete;

    // The UText over text, which must stay unchanged while ICU reads it; null where ICU could
    // not set it up (no memory). Aims this object's one UText anew at each call.
    UText* Over(const TTextView& text);

private:
    UText text_ = UTEXT_INITIALIZER;
};

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

// The kinds of boundary ICU finds.
enum class TBreakKind { Grapheme, Word, Sentence, Line };

// ICU's break iterator of kind, set on text: one of each kind for the thread, made on first
// use (making one loads its rules and dictionaries). Null where ICU could not make or set it
// (no memory); the callers then stop at whole code points. Valid until the next call for the
// same kind.
icu::BreakIterator* BreakIteratorOver(TBreakKind kind, const TTextView& text);
