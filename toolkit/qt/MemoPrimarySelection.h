#pragma once

// The selection of a box offered as the primary selection (X11's, which the middle button
// pastes) without a copy of its text until someone asks for it: selecting all of a text of
// megabytes, or dragging a selection over it, costs nothing for the text's length. Before the
// box's text changes where the selection lay, it keeps a copy at the store's width (one byte a
// unit while every unit is below U+0100), or shares the one the undo history keeps, so that it
// goes on offering what was selected, as a standard box does. A copy of megabytes it alone
// still holds when it goes is let go a moment later, from the event loop: selecting anew, which
// replaces it, is shown before the memory is given back.

#include "../editor/KeptText.h"
#include "../editor/TextView.h"

#include <QMimeData>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

class MemoPrimarySelection : public QMimeData {
public:
    // Offers [from, to) of the text that view gives, for as long as owner lives and until Keep.
    MemoPrimarySelection(QObject& owner, std::function<TTextView()> view, std::size_t from,
                         std::size_t to);
    ~MemoPrimarySelection() override;
    MemoPrimarySelection(const MemoPrimarySelection&) = delete;
    MemoPrimarySelection& operator=(const MemoPrimarySelection&) = delete;

    // Whether an edit of the text from from on would change what is offered, read from the
    // text: it starts before the offered text ends, and no copy has been kept.
    bool ChangedBy(std::size_t from) const { return !kept_ && from < to_; }
    // Whether it offers exactly [from, to) of the text, read from the text.
    bool Offers(std::size_t from, std::size_t to) const {
        return !kept_ && from == from_ && to == to_;
    }
    // Takes a copy of the offered text from the text as it stands, at the store's width.
    void Keep();
    // Offers copy, made of the offered text before it changed, from now on.
    void Keep(TKeptText copy);
    // Offers nothing more from the text, which is going away; a copy kept stays offered.
    void Forget() { owner_.clear(); }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    // The text, with a replacement mark for each kept byte, for text/plain; nothing else.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // The offered text as UTF-16, from the copy kept or from the text.
    QString Offered() const;

    QPointer<QObject> owner_;
    std::function<TTextView()> view_;
    std::size_t from_;
    std::size_t to_;
    bool kept_ = false;
    TKeptText copy_; // the copy kept
};
