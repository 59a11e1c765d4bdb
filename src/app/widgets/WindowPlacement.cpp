/*
 * Stores and restores a window's place in the user settings under "Position/<name>". Save writes
 * Show (2 maximised, 1 minimised, 0 normal), and writes the frame rectangle only for a normal
 * window. A maximised window therefore keeps its last normal rectangle. Restore moves the window,
 * optionally resizes it, then reapplies only the maximised state.
 */
#include "app/widgets/WindowPlacement.h"

#include <QWidget>

#include "storage/UserSettings.h"

void TWindowPlacement::Save(QWidget* window, const QString& name) {
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/") + name);
    const Qt::WindowStates state = window->windowState();
    // Maximised is tested first, so a window both maximised and minimised is stored as 2.
    const int show = state.testFlag(Qt::WindowMaximized) ? 2 : state.testFlag(Qt::WindowMinimized) ? 1 : 0;
    settings->setValue(QStringLiteral("Show"), show);
    if (show == 0) {
        const QRect frame = window->frameGeometry();
        settings->setValue(QStringLiteral("Left"), frame.left());
        settings->setValue(QStringLiteral("Top"), frame.top());
        // Right and Bottom are one past the edge: left 100 plus width 800 stores 900.
        settings->setValue(QStringLiteral("Right"), frame.left() + frame.width());
        settings->setValue(QStringLiteral("Bottom"), frame.top() + frame.height());
    }
}

bool TWindowPlacement::Restore(QWidget* window, bool withSize, const QString& name) {
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/") + name);
    // With no stored keys the window is left untouched.
    if (settings->childKeys().isEmpty()) return false;
    const int left = settings->value(QStringLiteral("Left"), 0).toInt();
    const int top = settings->value(QStringLiteral("Top"), 0).toInt();
    const int right = settings->value(QStringLiteral("Right"), 0).toInt();
    const int bottom = settings->value(QStringLiteral("Bottom"), 0).toInt();
    // The stored rectangle is used only when Left is positive; Show is still applied, but the
    // result is then false.
    if (left > 0) {
        // A fixed-size window (equal minimum and maximum size) is moved but never resized.
        const bool sizeable = window->minimumSize() != window->maximumSize();
        if (withSize && sizeable && right > left && bottom > top) {
            // The stored rectangle includes the frame; the client keeps what the frame does not take.
            const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
            // Stored 100 to 900 with a frame 10 pixels wider than the client gives a client width
            // of 790.
            window->resize(QSize(right - left, bottom - top) - frameExtra);
        }
        window->move(left, top);
    }
    // Maximising comes after the move and resize, so the restored rectangle is the one beneath the
    // maximised state; a stored 1 does not minimise.
    if (settings->value(QStringLiteral("Show"), 0).toInt() == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return left > 0;
}
