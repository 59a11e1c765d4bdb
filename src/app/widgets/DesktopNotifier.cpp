/*
 * Passes a title and text to the desktop. It uses a tray balloon when a visible tray icon can show
 * messages, and otherwise makes an asynchronous Notify call on the session bus. The ids the
 * service returns are kept in FShown, so only this object's own notifications turn an
 * ActionInvoked "default" into Clicked. Both closing and invoking drop the id. Whether the service
 * reads markup is asked once and then cached in FMarkup.
 */
#include "app/widgets/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QSystemTrayIcon>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that does not answer in this time is taken as plain text only; the question is
// asked once.
constexpr int kCapabilitiesTimeoutMs = 500;
// How long the tray balloon stays up, in milliseconds: 15 seconds.
constexpr int kTrayMessageMs = 15000;
}  // namespace

TDesktopNotifier::TDesktopNotifier(QSystemTrayIcon* tray, QObject* parent) : QObject(parent), FTray(tray) {
    // A click on the tray balloon comes out as the same Clicked signal that the service route
    // emits.
    if (FTray) connect(FTray, &QSystemTrayIcon::messageClicked, this, &TDesktopNotifier::Clicked);
}

TDesktopNotifier::TRoute TDesktopNotifier::Notify(const QString& title, const QString& text) {
    // Telling is emitted before any route is chosen, so it fires even when the result is None.
    Q_EMIT Telling(title, text);
    if (FTray && FTray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages()) {
        FTray->showMessage(title, text, QSystemTrayIcon::Information, kTrayMessageMs);
        return TRoute::Tray;
    }
    if (!ServiceAvailable()) return TRoute::None;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus signals are subscribed only once, at the first notification that goes through the
    // service.
    if (!FListening) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(ServiceActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(ServiceNotificationClosed(uint, uint)));
        FListening = true;
    }
    // The body is the user's own text: where the service reads markup, it must stay text.
    const QString body = ServiceShowsMarkup() ? text.toHtmlEscaped() : text;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The Notify arguments in order: application name, replaces id 0 (a new notification), icon
    // name, summary, body, the action pair "default" with its label, no hints, and timeout -1 (the
    // server's default).
    call << QStringLiteral("ZARO") << uint(0) << QStringLiteral("appointment-soon") << title << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Показать")} << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        QDBusPendingReply<uint> reply = *finished;
        // An invalid reply stores no id, so a later click on that notification is ignored.
        if (reply.isValid()) FShown.insert(reply.value());
        finished->deleteLater();
    });
    return TRoute::Service;
}

bool TDesktopNotifier::ServiceAvailable() const {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

bool TDesktopNotifier::ServiceShowsMarkup() {
    if (!FMarkup) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        const QDBusReply<QStringList> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCapabilitiesTimeoutMs);
        // When there is no valid answer, including a timeout, the result is true, so the body is
        // escaped.
        FMarkup = !reply.isValid() || reply.value().contains(QStringLiteral("body-markup"));
    }
    return *FMarkup;
}

void TDesktopNotifier::ServiceActionInvoked(uint id, const QString& action) {
    // Ids that are not in FShown belong to other programs' notifications. Removing the id first
    // means each notification gives at most one Clicked.
    if (!FShown.contains(id)) return;
    FShown.remove(id);
    if (action == QStringLiteral("default")) Q_EMIT Clicked();
}

void TDesktopNotifier::ServiceNotificationClosed(uint id, uint) { FShown.remove(id); }
