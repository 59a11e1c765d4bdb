#include "app/widgets/ZaroApplication.h"

#include <QMessageBox>
#include <exception>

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

}  // namespace

TZaroApplication::TZaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
