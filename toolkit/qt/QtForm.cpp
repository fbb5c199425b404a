#include "../Scaling.h"
#include "MemoBox.h"
#include "Peers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

QColor QtColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    }
    return {};
}

// A fixed frame with a title bar: the close box and system menu, and the minimise button, as
// the border icons say; never a maximise button.
Qt::WindowFlags QtWindowFlags(TBorderIcons icons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((icons & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((icons & biMinimize) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

int TextHeightOf(const TFont& font) {
    return QFontMetrics(QtFont(font)).height();
}

// Each label becomes the buddy of the control it names: assistive technology then takes the
// label's text as the control's name, and the two as labelling and labelled.
void TieLabelsToTheirControls(const TForm& form) {
    for (const TControlDescription& control : form.Description().Controls) {
        if (control.FocusControl.empty()) {
            continue;
        }
        const auto* label = dynamic_cast<const TLabel*>(form.FindControl(control.Name));
        if (label != nullptr) {
            label->PlatformPeer().widget->setBuddy(
                WidgetOf(*form.FindControl(control.FocusControl)));
        }
    }
}

} // namespace

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placement_ == Placement::None && form_.Description().Position == poDesktopCenter) {
        PlaceOnDesktop();
    }
}

// A window manager adds its frame only after the first showing, and Qt learns its size when the
// window is first activated: it is centred once more then, by its outer size.
void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && placement_ == Placement::WithoutFrame &&
        !FrameMargins().isNull()) {
        PlaceOnDesktop();
    }
}

// When the system's colours change (the desktop's theme), the form takes them again; the
// controls inherit them from it.
bool FormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange) {
        TakeSystemColours();
    }
    return handled;
}

void FormWindow::TakeSystemColours() {
    const TFormDescription& description = form_.Description();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QtColor(description.Color));
    colours.setColor(QPalette::WindowText, QtColor(description.Font.Color));
    setPalette(colours);
    update();
}

QMargins FormWindow::FrameMargins() const {
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

// The desktop is the area of all screens together; it need not start at 0, 0.
void FormWindow::PlaceOnDesktop() {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QMargins frame = FrameMargins();
    placement_ = frame.isNull() ? Placement::WithoutFrame : Placement::WithFrame;
    const QSize outer = size().grownBy(frame);
    const TRect place =
        DesktopCentered({desktop.x(), desktop.y(), desktop.width(), desktop.height()},
                        outer.width(), outer.height());
    // The frame's corner goes there, by the same margins as the outer size.
    if (windowHandle() != nullptr) {
        windowHandle()->setFramePosition({place.Left, place.Top});
    } else {
        move(place.Left, place.Top);
    }
}

TForm::TForm(const TFormDescription& description)
    : description_(ScaledDescription(description, ScreenPixelsPerInch(), TextHeightOf)),
      peer_(std::make_unique<Peer>()) {
    auto window = std::make_unique<FormWindow>(*this);
    window->setWindowFlags(QtWindowFlags(description_.BorderIcons));
    window->setObjectName(FromUtf8(description_.Name));
    window->setWindowTitle(FromUtf8(description_.Caption));
    window->setFixedSize(description_.ClientWidth, description_.ClientHeight);
    window->setFont(QtFont(description_.Font));
    window->TakeSystemColours();
    window->setAutoFillBackground(true);
    peer_->window = std::move(window);

    CreateControls();
    TieLabelsToTheirControls(*this);
    for (std::size_t i = 1; i < tabCycle_.size(); ++i) {
        QWidget::setTabOrder(WidgetOf(*tabCycle_[i - 1]), WidgetOf(*tabCycle_[i]));
    }
    if (!tabCycle_.empty()) {
        WidgetOf(*tabCycle_.front())->setFocus(Qt::OtherFocusReason);
    }
}

TForm::~TForm() {
    controls_.clear();
}

void TForm::FocusNext(const TControl& current, bool forward) {
    if (const TControl* next = NextInTabCycle(current, forward)) {
        WidgetOf(*next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

void TForm::Show() {
    peer_->window->show();
}

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QWidget* WidgetOf(const TControl& control) {
    if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
        return label->PlatformPeer().widget;
    }
    if (const auto* memo = dynamic_cast<const TMemo*>(&control)) {
        return memo->PlatformPeer().widget;
    }
    if (const auto* button = dynamic_cast<const TButton*>(&control)) {
        return button->PlatformPeer().widget;
    }
    return nullptr;
}
