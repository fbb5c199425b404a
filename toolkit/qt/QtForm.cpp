#include "../Scaling.h"
#include "Peers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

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

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

int TextHeightOf(const TFont& font) {
    return QFontMetrics(QtFont(font)).height();
}

std::unique_ptr<TControl> CreateControl(TForm& form, const TControlDescription& description) {
    switch (description.Kind) {
    case TControlKind::Label:
        return std::make_unique<TLabel>(form, description);
    case TControlKind::Memo:
        return std::make_unique<TMemo>(form, description);
    case TControlKind::Button:
        return std::make_unique<TButton>(form, description);
    }
    return nullptr;
}

} // namespace

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_ || form_.Description().Position != poDesktopCenter) {
        return;
    }
    placed_ = true;
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    const QSize outer = frameGeometry().size();
    const TRect place =
        DesktopCentered(desktop.width(), desktop.height(), outer.width(), outer.height());
    move(place.Left, place.Top);
}

TForm::TForm(const TFormDescription& description)
    : name_(description.Name),
      description_(ScaledDescription(description, ScreenPixelsPerInch(), TextHeightOf)),
      peer_(std::make_unique<Peer>()) {
    auto window = std::make_unique<FormWindow>(*this);
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setObjectName(FromUtf8(description_.Name));
    window->setWindowTitle(FromUtf8(description_.Caption));
    window->setFixedSize(description_.ClientWidth, description_.ClientHeight);
    window->setFont(QtFont(description_.Font));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QtColor(description_.Color));
    palette.setColor(QPalette::WindowText, QtColor(description_.Font.Color));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    peer_->window = std::move(window);

    for (const TControlDescription& control : description_.Controls) {
        controls_.push_back(CreateControl(*this, control));
    }
    std::vector<std::pair<int, TControl*>> stops;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (description_.Controls[i].TabOrder >= 0) {
            stops.emplace_back(description_.Controls[i].TabOrder, controls_[i].get());
        }
    }
    std::ranges::sort(stops, {}, &std::pair<int, TControl*>::first);
    for (const auto& stop : stops) {
        tabCycle_.push_back(stop.second);
    }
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

TControl* TForm::FindControl(std::string_view name) const {
    for (const auto& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TForm::FocusNext(const TControl& current, bool forward) {
    const auto at = std::ranges::find(tabCycle_, &current);
    if (at == tabCycle_.end()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(tabCycle_.size());
    const std::ptrdiff_t index = at - tabCycle_.begin();
    const std::ptrdiff_t next = (index + (forward ? 1 : count - 1)) % count;
    WidgetOf(*tabCycle_[static_cast<std::size_t>(next)])
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm::Show() {
    peer_->window->show();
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
