/*
 * Starts, runs and ends the Qt application that the forms live in. Initialize() has to come before
 * any widget is made; Run() shows the main form, stays in the event loop until that ends, and then
 * shuts down. Shutdown() is also called by the destructor, for an application that never ran.
 */
#include "../Scaling.h"
#include "Peers.h"

#include <QDir>
#include <QIcon>
#include <QMessageBox>

namespace {

// MAINICON at every size drawn, from the program's resources.
QIcon MainIcon() {
    QIcon icon;
    const QDir images(QStringLiteral(":/MAINICON"));
    for (const QString& image : images.entryList(QDir::Files)) {
        icon.addFile(images.filePath(image));
    }
    return icon;
}

} // namespace

TApplication::TApplication() : peer_(std::make_unique<Peer>()) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Shutdown() {
    // Widgets must be gone before the QApplication is.
    DestroyForms();
    peer_->application.reset();
}

void TApplication::Initialize() {
    if (peer_->application) {
        return;
    }
    // The form scales itself to the screen's DPI; Qt must not scale it a second time.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // QApplication keeps a reference to argc and the argv pointer, so they have to live as long as
    // it does.
    static int argc = 1;
    static char name[] = "zorvane";
    static char* argv[] = {name, nullptr};
    peer_->application = std::make_unique<QApplication>(argc, argv);
    QApplication::setWindowIcon(MainIcon());
    title_ = ApplicationTitleFromPath(QCoreApplication::applicationFilePath().toStdString());
}

void TApplication::Run() {
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->Show();
    QApplication::exec();
    Shutdown();
}

void TApplication::ShowErrorBox(const std::u16string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
