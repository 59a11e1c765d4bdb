#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <optional>

class QSystemTrayIcon;

// Tells the desktop about something while the program's windows are out of sight: through the
// tray icon's message where there is a tray, else through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). A click on the message emits Clicked.
class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    enum class TRoute { None, Tray, Service };

    explicit TDesktopNotifier(QSystemTrayIcon* tray, QObject* parent = nullptr);

    // Which way the message went; None when the desktop offers neither.
    TRoute Notify(const QString& title, const QString& text);

Q_SIGNALS:
    void Clicked();
    // Every message handed to Notify, whichever way it went.
    void Telling(const QString& title, const QString& text);

private Q_SLOTS:
    void ServiceActionInvoked(uint id, const QString& action);
    void ServiceNotificationClosed(uint id, uint reason);

private:
    bool ServiceAvailable() const;
    bool ServiceShowsMarkup();

    QSystemTrayIcon* FTray;
    QSet<uint> FShown;
    bool FListening = false;
    std::optional<bool> FMarkup;
};
