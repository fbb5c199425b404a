#include "MemoAccessible.h"

#include "MemoBox.h"

namespace MemoAccessible {

void Install() {}

void TextChanged(MemoBox&, qsizetype, QStringView, QStringView) {}

void CaretMoved(MemoBox&) {}

void SelectionChanged(MemoBox&) {}

} // namespace MemoAccessible
