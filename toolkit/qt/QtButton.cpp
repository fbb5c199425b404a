/*
 * Puts a Qt push button behind a TButton. A mouse click arrives through the clicked signal and
 * Enter through keyPressEvent, and both end in TButton::Click(); the arrow keys ask the owning
 * form to move the focus.
 */
#include "Peers.h"

#include <QKeyEvent>

void FormButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button_.Click();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        button_.Owner().FocusNext(button_, true);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        button_.Owner().FocusNext(button_, false);
        return;
    // Taken without effect, so the base class does not see it.
    case Qt::Key_Escape:
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

TButton::TButton(TForm& owner, const TControlDescription& description)
    : TControl(owner, description.Name), peer_(std::make_unique<Peer>()) {
    // The form's window, as parent, deletes the widget; the peer's QPointer then turns null.
    auto* button = new FormButton(*this, owner.PlatformPeer().window.get());
    button->setObjectName(FromUtf8(description.Name));
    button->setText(FromUtf8(description.Caption));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    if (description.Cursor == crHandPoint) {
        button->setCursor(Qt::PointingHandCursor);
    }
    const TRect& r = description.Bounds;
    button->setGeometry(r.Left, r.Top, r.Width, r.Height);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
    peer_->widget = button;
}

TButton::~TButton() = default;
