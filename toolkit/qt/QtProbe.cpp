/*
 * Reads a form and its controls back through the Qt widgets behind them, and drives them with
 * synthetic input. A control is resolved to its widget through its peer, so the functions work on
 * live widgets and keep no state of their own. Keys and input method events go to the widget
 * holding the window's focus, so a control must have focus before text is typed, composed, pasted
 * or undone. Colours are handled as 0xRRGGBB with the alpha removed. Effects that Qt queues need
 * ProcessEvents or Repaint before they can be read.
 */
#include "../Probe.h"
#include "MemoBox.h"
#include "Peers.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace Probe {
namespace {

QWidget* WindowOf(const TForm& form) {
    return form.PlatformPeer().window.get();
}

TRect FromQt(const QRect& r) {
    // Width and height, not right and bottom: Qt's right() is x + width - 1, so 10 with width 20
    // gives 29.
    return {r.x(), r.y(), r.width(), r.height()};
}

MemoBox* BoxOf(const TMemo& memo) {
    return memo.PlatformPeer().widget;
}

} // namespace

TRect Bounds(const TControl& control) {
    return FromQt(WidgetOf(control)->geometry());
}

TRect Bounds(const TForm& form) {
    // rect() starts at 0, 0, so this tells the client area's size, not its place on the screen.
    return FromQt(WindowOf(form)->rect());
}

TRect FrameBounds(const TForm& form) {
    const QWidget* window = WindowOf(form);
    // Without a native window there is no frame to ask for, and the result is the client area
    // alone. With margins of 1 left, 30 top, 1 right and 1 bottom, a client area at 100, 50 of 300
    // by 200 gives 99, 20 and 302 by 231.
    const QMargins frame =
        window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
    return FromQt(window->geometry().marginsAdded(frame));
}

TRect DesktopBounds() {
    return FromQt(QGuiApplication::primaryScreen()->virtualGeometry());
}

std::vector<TRect> MonitorBounds() {
    std::vector<TRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        monitors.push_back(FromQt(screen->geometry()));
    }
    return monitors;
}

std::string Caption(const TControl& control) {
    QWidget* widget = WidgetOf(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text().toStdString();
    }
    return {};
}

std::string Caption(const TForm& form) {
    return WindowOf(form)->windowTitle().toStdString();
}

std::string FontFamily(const TControl& control) {
    // QFontInfo describes the font Qt really matched, so a substitution made in QtFont shows here;
    // font() alone would repeat the name asked for.
    return QFontInfo(WidgetOf(control)->font()).family().toStdString();
}

int TextHeight(const TControl& control) {
    return QFontMetrics(WidgetOf(control)->font()).height();
}

int ScreenPixelsPerInch() {
    // The leading :: reaches the toolkit's function; without it this one would call itself without
    // end.
    return ::ScreenPixelsPerInch();
}

int FontPixelHeight(const TControl& control) {
    return QFontInfo(WidgetOf(control)->font()).pixelSize();
}

bool HasHandPointer(const TControl& control) {
    return WidgetOf(control)->cursor().shape() == Qt::PointingHandCursor;
}

bool ShowsBusyPointer(const TControl& /*control*/) {
    // An override cursor shows over every widget, whatever its own.
    const QCursor* cursor = QApplication::overrideCursor();
    // The pointer on top of the override stack counts, which TBusyPointer pushes and pops; it is
    // null while the stack is empty.
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

bool IsResizable(const TForm& form) {
    const QWidget* window = WindowOf(form);
    // setFixedSize makes the minimum and maximum equal, so any difference means the user can
    // resize the window.
    return window->minimumSize() != window->maximumSize();
}

bool HasMaximizeBox(const TForm& form) {
    return WindowOf(form)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

const TControl* Focused(const TForm& form) {
    // The window remembers its focus widget while inactive, so the answer doesn't depend on the
    // window being active.
    const QWidget* focus = WindowOf(form)->focusWidget();
    for (const TControlDescription& description : form.Description().Controls) {
        const TControl* control = form.FindControl(description.Name);
        if (control != nullptr && WidgetOf(*control) == focus) {
            return control;
        }
    }
    return nullptr;
}

void SetFocus(const TControl& control) {
    WidgetOf(control)->activateWindow();
    WidgetOf(control)->setFocus(Qt::OtherFocusReason);
}

void Press(const TForm& form, Key key, bool shift) {
    static const std::pair<Key, Qt::Key> keys[] = {
        {Key::Tab, Qt::Key_Tab},
        {Key::BackTab, Qt::Key_Backtab},
        {Key::Return, Qt::Key_Return},
        {Key::Escape, Qt::Key_Escape},
        {Key::Left, Qt::Key_Left},
        {Key::Right, Qt::Key_Right},
        {Key::Up, Qt::Key_Up},
        {Key::Down, Qt::Key_Down},
        {Key::Backspace, Qt::Key_Backspace},
        {Key::Delete, Qt::Key_Delete},
        {Key::Home, Qt::Key_Home},
        {Key::End, Qt::Key_End},
        {Key::SelectAll, Qt::Key_A},
    };
    // Qt reports Shift+Tab as Key_Backtab with Shift held, so BackTab gets the modifier even when
    // shift is false.
    Qt::KeyboardModifiers modifiers =
        shift || key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier;
    if (key == Key::SelectAll) {
        modifiers |= Qt::ControlModifier;
    }
    for (const auto& [probeKey, qtKey] : keys) {
        if (probeKey == key) {
            // With nothing focused the key goes to the window itself.
            QWidget* target = WindowOf(form)->focusWidget();
            QTest::keyClick(target != nullptr ? target : WindowOf(form), qtKey, modifiers);
        }
    }
}

void TypeText(const TForm& form, const std::string& utf8) {
    QWidget* target = WindowOf(form)->focusWidget();
    const QString text = QString::fromStdString(utf8);
    // Keys for ASCII; other characters come as an input method commits them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 0x80) {
            QTest::keyClick(target, text[i].toLatin1());
        } else {
            // A surrogate pair must be committed whole. At a pair starting at index 2, length is
            // 2, i becomes 3 here, and the loop's own step moves on to 4, past the low half.
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i, length));
            QApplication::sendEvent(target, &commit);
            i += length - 1;
        }
    }
}

void PutOnClipboard(const std::string& utf8) {
    QApplication::clipboard()->setText(QString::fromStdString(utf8));
}

void PasteClipboard(const TForm& form) {
    QTest::keyClick(WindowOf(form)->focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

void Paste(const TForm& form, const std::string& utf8) {
    PutOnClipboard(utf8);
    PasteClipboard(form);
}

void Undo(const TForm& form) {
    QTest::keyClick(WindowOf(form)->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
}

void Redo(const TForm& form) {
    QTest::keyClick(WindowOf(form)->focusWidget(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
}

void Compose(const TForm& form, const std::string& utf8) {
    // The text is sent as preedit with no commit string, so it is still being composed, unlike
    // what TypeText commits.
    QInputMethodEvent composing(QString::fromStdString(utf8), {});
    QApplication::sendEvent(WindowOf(form)->focusWidget(), &composing);
}

int CaretPosition(const TMemo& memo) {
    return static_cast<int>(BoxOf(memo)->CaretPosition());
}

void SetCaretPosition(TMemo& memo, int position) {
    BoxOf(memo)->SetCaretPosition(position);
}

int ScrollOffset(const TMemo& memo) {
    return static_cast<int>(BoxOf(memo)->TopLine());
}

void SetScrollOffset(TMemo& memo, int offset) {
    BoxOf(memo)->SetTopLine(offset);
}

void UseNarrowText(TMemo& memo, const TNarrowText& set) {
    // Only the address is kept, and Text and SetText both convert with it from now on: set must
    // outlive its use by the memo.
    memo.PlatformPeer().narrow = &set;
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

void Repaint(const TForm& form) {
    // Pending changes are handled first, so that the immediate repaint shows them.
    QCoreApplication::processEvents();
    WindowOf(form)->repaint();
}

int ScrollRange(const TMemo& memo) {
    return static_cast<int>(BoxOf(memo)->LastTopLine());
}

void OnNextErrorBox(std::function<void(const ErrorBox&)> inspect) {
    // Call this before the action that fails: ShowErrorBox blocks in exec(), and the timer fires
    // from inside that nested event loop, polling until the box is up.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        timer->stop();
        // The running function belongs to the timer's connection, so deletion waits for the event
        // loop; inspect, captured in it, is still needed below.
        timer->deleteLater();
        const QAbstractButton* ok = box->button(QMessageBox::Ok);
        inspect({.Title = box->windowTitle().toStdString(),
                 .Text = box->text().toStdString(),
                 .StopIcon = box->icon() == QMessageBox::Critical,
                 .WarningIcon = box->icon() == QMessageBox::Warning,
                 .OkOnly = box->standardButtons() == QMessageBox::Ok,
                 .Button = ok != nullptr ? ok->text().toStdString() : std::string(),
                 .OthersDisabled = box->windowModality() == Qt::ApplicationModal});
        // Closing the box ends its exec(), and the code that showed it carries on.
        box->accept();
    });
    timer->start(10);
}

std::vector<int> IconSizes(const TForm& form) {
    std::vector<int> sizes;
    for (const QSize& size : WindowOf(form)->windowIcon().availableSizes()) {
        sizes.push_back(size.width());
    }
    // unique drops only neighbouring duplicates, hence the sort: 48, 16, 48 becomes 16, 48, 48 and
    // then 16, 48.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

SystemColours CurrentSystemColours() {
    const QPalette palette = QApplication::palette();
    // The same palette roles as QtColor uses for clBtnFace, clWindow and clWindowText, in that
    // order.
    return {palette.color(QPalette::Button).rgb() & 0xFFFFFFu,
            palette.color(QPalette::Base).rgb() & 0xFFFFFFu,
            palette.color(QPalette::WindowText).rgb() & 0xFFFFFFu};
}

// As a desktop's theme gives them: faces and windows behind controls, their text.
void ChangeSystemColours(const SystemColours& colours) {
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorRole face : {QPalette::Button, QPalette::Window}) {
        palette.setColor(face, QColor::fromRgb(colours.BtnFace));
    }
    palette.setColor(QPalette::Base, QColor::fromRgb(colours.Window));
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(text, QColor::fromRgb(colours.WindowText));
    }
    // This reaches FormWindow::event as ApplicationPaletteChange, where the form takes its colours
    // again; ProcessEvents then delivers what is still queued.
    QApplication::setPalette(palette);
    ProcessEvents();
}

namespace {

// The colour of the form's window at point, as it paints itself now.
unsigned PaintedAt(const TForm& form, QPoint point) {
    // grab() renders the window with its children into an image, so other windows lying over it
    // don't matter. The point is in the window's coordinates.
    return WindowOf(form)->grab().toImage().pixel(point) & 0xFFFFFFu;
}

} // namespace

unsigned BackgroundColour(const TForm& form) {
    return PaintedAt(form, {4, 4});
}

// A label's corner is clear of its centred text; an empty box's middle is clear of its caret.
unsigned BackgroundColour(const TControl& control) {
    const QRect bounds = WidgetOf(control)->geometry();
    const bool label = dynamic_cast<const TLabel*>(&control) != nullptr;
    // A label at 10, 20 is read at 11, 21; a box at 10, 40 of 101 by 51 at 60, 65.
    return PaintedAt(control.Owner(), label ? bounds.topLeft() + QPoint(1, 1) : bounds.center());
}

unsigned TextColour(const TControl& control) {
    const QWidget* widget = WidgetOf(control);
    // Taken from the palette, not from painted pixels, where the edges of letters blend with the
    // background.
    return widget->palette().color(widget->foregroundRole()).rgb() & 0xFFFFFFu;
}

void Minimize(const TForm& form) {
    WindowOf(form)->showMinimized();
}

void Restore(const TForm& form) {
    WindowOf(form)->showNormal();
    WindowOf(form)->activateWindow();
}

} // namespace Probe
