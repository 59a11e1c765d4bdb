#include "app/widgets/FormMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

#include "model/DmMain.h"

namespace {

// How long a start in the tray waits for the tray, and how often it looks.
constexpr int kTrayWaitMs = 15000;
constexpr int kTrayPollMs = 250;

// Only the program's own windows go to the tray and back: the tray icon's window (a top-level
// widget on X11), pop-up menus and tool tips are left alone.
bool IsProgramWindow(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint) &&
           !window->inherits("QSystemTrayIconSys");
}

}  // namespace

void TFormMain::MinimizeToTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !FTrayIcon->isVisible()) {
        // Without a tray the window is minimised as usual, so it can always be found again.
        showMinimized();
        return;
    }
    if (!isMinimized()) FMaximizedBeforeTray = isMaximized();
    hide();
    // Hidden, the window keeps the state it had before: restoring and the stored placement find it so.
    // Only Qt's record changes: leaving the minimised state natively would map the hidden window
    // again, an empty frame that nothing paints.
    overrideWindowState(FMaximizedBeforeTray ? Qt::WindowMaximized : Qt::WindowNoState);
    HideOtherWindows();
}

void TFormMain::HideOtherWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || !IsProgramWindow(window)) continue;
        window->setProperty("zaroHiddenToTray", true);
        // Hiding a window that waits for an answer would end its wait as if it were cancelled,
        // and an editor's unsaved changes would be lost: such a window is minimised instead.
        if (window->isModal() || window == QApplication::activeModalWidget()) window->showMinimized();
        else window->hide();
        QCoreApplication::processEvents();
    }
}

void TFormMain::ShowOtherWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !IsProgramWindow(window) || !window->property("zaroHiddenToTray").toBool()) continue;
        window->setProperty("zaroHiddenToTray", QVariant());
        if (window->isMinimized()) window->showNormal();
        else window->show();
    }
}

void TFormMain::RestoreFromTray() {
    ShowOtherWindows();
    if (FMaximizedBeforeTray) showMaximized();
    else if (isMinimized()) showNormal();
    show();
    // A window hidden from the window manager's minimised state still counts as minimised
    // natively and would come back as an icon; shown again, it takes the state Qt keeps for it.
    if (windowHandle() && windowHandle()->windowStates().testFlag(Qt::WindowMinimized))
        windowHandle()->setWindowStates(windowState());
    raise();
    if (std::exchange(FComingEventsOnShow, false))
        QTimer::singleShot(0, this, [this] {
            if (FData.IsConnected()) ShowComingEvents(false);
        });
}

void TFormMain::StartMinimized() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        FTrayIcon->show();
        return;
    }
    auto* wait = new QTimer(this);
    wait->setInterval(kTrayPollMs);
    connect(wait, &QTimer::timeout, this, [this, wait, polls = 0]() mutable {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            FTrayIcon->show();
        } else if (++polls < kTrayWaitMs / kTrayPollMs) {
            return;
        } else if (!isVisible()) {
            showMinimized();
        }
        wait->deleteLater();
    });
    wait->start();
}

void TFormMain::ComeForward(const QString& base) {
    RestoreFromTray();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    if (!base.isEmpty() && (!FData.IsConnected() || QFileInfo(base) != QFileInfo(FData.DatabasePath())))
        OpenHandedBase(base);
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (!isMinimized()) {
        FMaximizedBeforeTray = isMaximized();
        return;
    }
    FMaximizedBeforeTray = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMaximized) ||
                           isMaximized();
    if (QSystemTrayIcon::isSystemTrayAvailable() && FTrayIcon->isVisible())
        QMetaObject::invokeMethod(this, &TFormMain::MinimizeToTray, Qt::QueuedConnection);
}
