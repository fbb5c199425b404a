#include "../NarrowText.h"
#include "../Scaling.h"
#include "../UserMessages.h"
#include "Peers.h"

#include <QAbstractButton>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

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

// While Qt's application object is made: the messages Qt writes meanwhile, held back, and the
// handler that was there before.
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> heldMessages;

// Writes UTF-8 text to the standard error in the locale's character set.
void WriteToStandardError(const std::string& text) {
    std::string narrow = text;
    try {
        static const TNarrowText utf8("UTF-8");
        narrow = TNarrowText::System().FromUtf16(utf8.ToUtf16(text));
    } catch (const std::exception&) {
        // No set to write it in: the UTF-8 bytes are the best left.
    }
    std::fputs(narrow.c_str(), stderr);
    std::fflush(stderr);
}

// Holds Qt's messages back while the application object is made. The fatal one, that no
// platform can start (no display, or none Qt can use), ends the program with the user's words
// and Qt's reasons, and status 1, instead of Qt's advice and an abort.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.emplace_back(type, message);
        return;
    }
    std::string text = UserMessages::NoDisplay() + "\n";
    for (const auto& [heldType, held] : heldMessages) {
        text += "  " + held.toStdString() + "\n";
    }
    WriteToStandardError(text);
    std::_Exit(1);
}

// Makes Qt's application object; Qt's messages meanwhile are held back (HoldStartupMessage) and
// passed on once it is made.
std::unique_ptr<QApplication> MakeQtApplication(int& argc, char** argv) {
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(HoldStartupMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, message] : std::exchange(heldMessages, {})) {
        switch (type) {
        case QtDebugMsg:
            qDebug("%s", qUtf8Printable(message));
            break;
        case QtInfoMsg:
            qInfo("%s", qUtf8Printable(message));
            break;
        default:
            qWarning("%s", qUtf8Printable(message));
            break;
        }
    }
    return application;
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
    static int argc = 1;
    static char name[] = "zorvane";
    static char* argv[] = {name, nullptr};
    peer_->application = MakeQtApplication(argc, argv);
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

void TApplication::ShowErrorBox(const std::u16string& text, TBoxIcon icon) {
    QMessageBox box(icon == TBoxIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    QString::fromStdString(BoxTitle()),
                    QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Chinese as the rest of the program, whether or not Qt's translations are installed.
    box.button(QMessageBox::Ok)->setText(QString::fromStdString(UserMessages::OkButton()));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
