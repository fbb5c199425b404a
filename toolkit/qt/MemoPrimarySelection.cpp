#include "MemoPrimarySelection.h"

#include "MemoText.h"

#include <algorithm>
#include <utility>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

MemoPrimarySelection::MemoPrimarySelection(QObject& owner, std::function<TTextView()> view,
                                           std::size_t from, std::size_t to)
    : owner_(&owner), view_(std::move(view)), from_(from), to_(to) {}

void MemoPrimarySelection::Keep() {
    if (kept_ || owner_.isNull()) {
        return;
    }
    const TTextView text = view_();
    const std::size_t to = std::min(to_, text.size());
    const std::size_t from = std::min(from_, to);
    if (text.Narrow()) {
        keptNarrow_.reserve(to - from);
        for (std::size_t i = from; i < to;) {
            const TTextView::TRun run = text.RunAt(i);
            const std::size_t n = std::min(run.Size, to - i);
            keptNarrow_.append(run.Narrow, n);
            i += n;
        }
    } else {
        keptWide_.resize(to - from);
        text.CopyOut(from, to - from, keptWide_.data());
    }
    kept_ = true;
}

QString MemoPrimarySelection::Offered() const {
    if (kept_) {
        if (!keptWide_.empty()) {
            return QString(reinterpret_cast<const QChar*>(keptWide_.data()),
                           static_cast<qsizetype>(keptWide_.size()));
        }
        return QString::fromLatin1(keptNarrow_.data(), static_cast<qsizetype>(keptNarrow_.size()));
    }
    if (owner_.isNull()) {
        return {};
    }
    const TTextView text = view_();
    const std::size_t to = std::min(to_, text.size());
    const std::size_t from = std::min(from_, to);
    QString copy(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    text.CopyOut(from, to - from, reinterpret_cast<char16_t*>(copy.data()));
    return copy;
}

bool MemoPrimarySelection::hasFormat(const QString& mimeType) const {
    return mimeType == kPlainText;
}

QStringList MemoPrimarySelection::formats() const {
    return {kPlainText};
}

QVariant MemoPrimarySelection::retrieveData(const QString& mimeType, QMetaType type) const {
    Q_UNUSED(type);
    if (mimeType != kPlainText) {
        return {};
    }
    return MemoText::WithReplacementMarks(Offered());
}
