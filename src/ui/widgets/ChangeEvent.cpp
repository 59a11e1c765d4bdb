/*
 * Delivers the core's change messages to the windows: Install hands Broadcast to the core, which
 * then sends one TChangeEvent per top-level window, all of one event type.
 */
#include "ui/widgets/ChangeEvent.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "storage/ChangeMessages.h"

QEvent::Type TChangeEvent::EventType() {
    // Registered on the first call only, so every event built anywhere shares one type number.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void TChangeEvent::Broadcast(int message, long long wParam, long long lParam) {
    // A window may close while handling the message; guarded pointers skip the ones that went.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) windows << widget;
    for (const QPointer<QWidget>& window : windows) {
        if (!window) continue;
        TChangeEvent event(message, wParam, lParam);
        QCoreApplication::sendEvent(window, &event);
    }
}

void TChangeEvent::Install() { SetBroadcastHook(&TChangeEvent::Broadcast); }
