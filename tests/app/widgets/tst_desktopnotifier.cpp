// The desktop notification service as the program meets it on a desktop without a tray: a
// private session bus with a stand-in service that records what it is asked to show.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QThread>
#include <QtTest>

#include "app/widgets/DesktopNotifier.h"

class TFakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList Capabilities{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    QMutex Lock;
    QStringList Summaries;
    QStringList Bodies;
    QStringList Actions;

public Q_SLOTS:
    QStringList GetCapabilities() { return Capabilities; }
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        QMutexLocker locker(&Lock);
        Summaries << summary;
        Bodies << body;
        Actions = actions;
        return uint(40 + Summaries.size());
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);
};

class TestDesktopNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void withoutTrayTheServiceShowsTheTextAsText();
    void aClickOnOurNotificationShowsThePopUp_data();
    void aClickOnOurNotificationShowsThePopUp();
    void withNeitherNothingIsSent();

private:
    void NotifyOnce(TDesktopNotifier& notifier, uint& id);

    QProcess FBus;
    QThread FServiceThread;
    TFakeNotifications* FService = nullptr;
    QString FAddress;
};

void TestDesktopNotifier::initTestCase() {
    FBus.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!FBus.waitForStarted(5000)) QSKIP("dbus-daemon is not installed");
    QVERIFY(FBus.waitForReadyRead(5000));
    FAddress = QString::fromUtf8(FBus.readLine()).trimmed();
    // The program's own connection is the session bus; it has not been opened yet in this process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toUtf8());
    QDBusConnection serviceBus = QDBusConnection::connectToBus(FAddress, QStringLiteral("service"));
    QVERIFY(serviceBus.isConnected());
    // The service answers from its own thread, as a separate process would.
    FService = new TFakeNotifications;
    QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), FService,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    FService->moveToThread(&FServiceThread);
    FServiceThread.start();
    QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
}

void TestDesktopNotifier::cleanupTestCase() {
    QDBusConnection(QStringLiteral("service")).unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QMetaObject::invokeMethod(FService, [this] { delete FService; }, Qt::BlockingQueuedConnection);
    FServiceThread.quit();
    FServiceThread.wait();
    FBus.kill();
    FBus.waitForFinished();
}

void TestDesktopNotifier::NotifyOnce(TDesktopNotifier& notifier, uint& id) {
    const int before = [&] {
        QMutexLocker locker(&FService->Lock);
        return int(FService->Summaries.size());
    }();
    QCOMPARE(notifier.Notify(QStringLiteral("Напоминание"), QStringLiteral("Созвон")), TDesktopNotifier::TRoute::Service);
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            QMutexLocker locker(&FService->Lock);
            return int(FService->Summaries.size());
        }(),
        before + 1, 5000);
    // Give the answer with the notification's number time to come back.
    QTest::qWait(100);
    id = uint(40 + before + 1);
}

void TestDesktopNotifier::withoutTrayTheServiceShowsTheTextAsText() {
    QSystemTrayIcon hiddenTray;
    TDesktopNotifier notifier(&hiddenTray);
    QCOMPARE(notifier.Notify(QStringLiteral("Напоминание"), QStringLiteral("Купить <b>молоко</b> & хлеб\n09:00")),
             TDesktopNotifier::TRoute::Service);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QMutexLocker locker(&FService->Lock);
            return !FService->Bodies.isEmpty();
        }(),
        5000);
    QMutexLocker locker(&FService->Lock);
    QCOMPARE(FService->Summaries.last(), QStringLiteral("Напоминание"));
    QCOMPARE(FService->Bodies.last(), QStringLiteral("Купить &lt;b&gt;молоко&lt;/b&gt; &amp; хлеб\n09:00"));
    QVERIFY(FService->Actions.contains(QStringLiteral("default")));
}

void TestDesktopNotifier::aClickOnOurNotificationShowsThePopUp_data() {
    QTest::addColumn<int>("idShift");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("clicks");
    QTest::newRow("ours, clicked") << 0 << QStringLiteral("default") << 1;
    QTest::newRow("another program's") << 1000 << QStringLiteral("default") << 0;
    QTest::newRow("ours, another action") << 0 << QStringLiteral("dismiss") << 0;
}

void TestDesktopNotifier::aClickOnOurNotificationShowsThePopUp() {
    QFETCH(int, idShift);
    QFETCH(QString, action);
    QFETCH(int, clicks);
    TDesktopNotifier notifier(nullptr);
    QSignalSpy clicked(&notifier, &TDesktopNotifier::Clicked);
    uint id = 0;
    NotifyOnce(notifier, id);
    if (QTest::currentTestFailed()) return;
    QMetaObject::invokeMethod(
        FService, [this, id, idShift, action] { Q_EMIT FService->ActionInvoked(id + idShift, action); },
        Qt::BlockingQueuedConnection);
    QTest::qWait(300);
    QCOMPARE(clicked.count(), clicks);
}

void TestDesktopNotifier::withNeitherNothingIsSent() {
    QDBusConnection serviceBus(QStringLiteral("service"));
    QVERIFY(serviceBus.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                                   QStringLiteral("org.freedesktop.Notifications"))
                     .value());
    TDesktopNotifier notifier(nullptr);
    QCOMPARE(notifier.Notify(QStringLiteral("Напоминание"), QStringLiteral("Созвон")), TDesktopNotifier::TRoute::None);
    QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
}

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
