#pragma once

// The Qt widgets behind the toolkit's classes; seen only by the Qt implementation and its probe.

#include "../Application.h"
#include "../Button.h"
#include "../Form.h"
#include "../Label.h"
#include "../Memo.h"
#include "../NarrowText.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

// The form's window: fixed size, centred on the desktop when first shown.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}
    TForm& Form() const { return form_; }

    // Paints the form in the system's colours of its description (background and text), as
    // they are now.
    void TakeSystemColours();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QMargins FrameMargins() const;
    // Centres the window on the desktop by its outer size.
    void PlaceOnDesktop();

    enum class Placement { None, WithoutFrame, WithFrame };
    TForm& form_;
    Placement placement_ = Placement::None;
};

// A push button on which Enter clicks and the arrow keys move through the tab cycle.
class FormButton : public QPushButton {
public:
    FormButton(TButton& button, QWidget* parent) : QPushButton(parent), button_(button) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TButton& button_;
};

struct TForm::Peer {
    std::unique_ptr<FormWindow> window;
};

struct TLabel::Peer {
    QPointer<QLabel> widget; // owned by the form's window
};

class MemoBox;

struct TMemo::Peer {
    MemoBox* widget = nullptr; // owned by the form's window, which outlives the control
    const TNarrowText* narrow = nullptr;
};

struct TButton::Peer {
    QPointer<FormButton> widget;
};

struct TApplication::Peer {
    std::unique_ptr<QApplication> application;
};

// The screen's logical dots per inch, by which forms are fitted to it.
int ScreenPixelsPerInch();

// The widget behind any control.
QWidget* WidgetOf(const TControl& control);

// The Qt font for a described font; "宋体" maps to an installed Song face of the same metrics.
QFont QtFont(const TFont& font);

QString FromUtf8(std::string_view text);
