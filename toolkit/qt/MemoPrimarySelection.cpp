#include "MemoPrimarySelection.h"

#include "MemoText.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Below this many units a copy is let go at once; a larger one, whose pages take milliseconds to
// give back, a little later, once what let go of it has been shown.
constexpr std::size_t kReleasedLater = std::size_t{1} << 20;
constexpr int kReleaseDelay = 100; // milliseconds

} // namespace

MemoPrimarySelection::MemoPrimarySelection(QObject& owner, std::function<TTextView()> view,
                                           std::size_t from, std::size_t to)
    : owner_(&owner), view_(std::move(view)), from_(from), to_(to) {}

MemoPrimarySelection::~MemoPrimarySelection() {
    // Once the application is going, so is its event loop: the copy goes here.
    if (copy_.Size() < kReleasedLater || QCoreApplication::instance() == nullptr ||
        QCoreApplication::closingDown()) {
        return;
    }
    try {
        // The copy goes with the timer's function, with its memory where nothing else shares it.
        QTimer::singleShot(kReleaseDelay, QCoreApplication::instance(),
                           [copy = std::move(copy_)]() mutable { copy = {}; });
    } catch (...) {
        // Without the memory for the timer the copy goes here, as any other.
    }
}

void MemoPrimarySelection::Keep() {
    if (kept_ || owner_.isNull()) {
        return;
    }
    const TTextView text = view_();
    const std::size_t to = std::min(to_, text.size());
    const std::size_t from = std::min(from_, to);
    copy_ = TKeptText::Of(text, from, to - from);
    kept_ = true;
}

void MemoPrimarySelection::Keep(TKeptText copy) {
    copy_ = std::move(copy);
    kept_ = true;
}

QString MemoPrimarySelection::Offered() const {
    if (kept_) {
        if (copy_.Narrow()) {
            const std::string_view narrow = copy_.NarrowUnits();
            return QString::fromLatin1(narrow.data(), static_cast<qsizetype>(narrow.size()));
        }
        const std::u16string_view wide = copy_.WideUnits();
        return QString(reinterpret_cast<const QChar*>(wide.data()),
                       static_cast<qsizetype>(wide.size()));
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
