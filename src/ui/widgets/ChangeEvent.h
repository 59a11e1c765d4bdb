#pragma once

#include <QEvent>

// A change message delivered to every top-level window: the message number with its two values.
class TChangeEvent : public QEvent {
public:
    TChangeEvent(int message, long long wParam, long long lParam)
        : QEvent(EventType()), Message(message), WParam(wParam), LParam(lParam) {}

    static QEvent::Type EventType();
    // Sends the message synchronously to every top-level widget, in the application's order.
    static void Broadcast(int message, long long wParam, long long lParam);
    // Makes BroadcastToForms of the core reach the windows.
    static void Install();

    const int Message;
    const long long WParam;
    const long long LParam;
};
