#include "app/widgets/ZaroApplication.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "storage/DatabaseError.h"

namespace {

void ShowError(const QString& text) {
    // An error raised again while its message is up (a repaint of the same broken list) is not
    // shown a second time.
    static bool showing = false;
    if (showing) return;
    showing = true;
    TZaroApplication::ErrorDisplay()(text);
    showing = false;
}

// The pipe on which a termination signal reaches the event loop: a signal handler may do little
// more than write a byte.
int TerminationPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(TerminationPipe[1], &byte, 1);
}

}  // namespace

TZaroApplication::TZaroApplication(int& argc, char** argv) : QApplication(argc, argv) {
    LoadQtTranslations();
    QuitOnTerminationRequest();
}

void TZaroApplication::LoadQtTranslations() {
    // Qt's translations lie where this Qt was installed; the file name carries the language, so
    // the desktop's locale plays no part.
    if (FQtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTexts);
}

void TZaroApplication::QuitOnTerminationRequest() {
    if (TerminationPipe[0] >= 0 || pipe2(TerminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(TerminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        while (read(TerminationPipe[0], &byte, 1) > 0) {
        }
        // The window system's news comes first: a window moved or resized just before the signal
        // is kept where the user left it, not where the program last heard it was.
        QGuiApplication::sync();
        // Unlike quit(), which closes the windows first, this asks no question.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

std::function<void(const QString&)>& TZaroApplication::ErrorDisplay() {
    static std::function<void(const QString&)> display = [](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Ошибка"), text);
    };
    return display;
}

bool TZaroApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EDatabaseError& error) {
        ShowError(error.Message());
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Непредвиденная ошибка: ") + QString::fromLocal8Bit(error.what()));
    }
    return false;
}
