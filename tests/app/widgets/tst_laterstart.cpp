// The main window as a later start of the program and the start at login find it: without a
// tray a start to the tray minimises as usual, a later start brings the window up and opens the
// base it names (after a waiting dialog is answered), and the start's announcement of the coming
// events waits for a window started in the tray.
#include <QAction>
#include <QDialog>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

class TestLaterStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void withoutTrayTheStartToTheTrayMinimises();
    void laterStartBringsTheWindowUpOnItsBase_data();
    void laterStartBringsTheWindowUpOnItsBase();
    void namedBaseWaitsForTheOpenDialog();
    void announcementWaitsForTheWindowStartedInTheTray();
};

void TestLaterStart::init() {
    TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30));
    TChangeEvent::Install();
}

void TestLaterStart::withoutTrayTheStartToTheTrayMinimises() {
    TTestHome home;
    TFormMain window(home.Data(), CreateMainView);
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    window.StartMinimized();
    window.OpenBase(false);
    QVERIFY(!window.isVisible());
    // The tray may still come up at login; after a while the window is minimised as usual.
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible() && window.isMinimized(), 30000);
}

void TestLaterStart::laterStartBringsTheWindowUpOnItsBase_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("open");
    QTest::newRow("no base named") << QString() << QStringLiteral("data/qel.zaro");
    QTest::newRow("the open base") << QStringLiteral("data/qel.zaro") << QStringLiteral("data/qel.zaro");
    QTest::newRow("another base") << QStringLiteral("другая.zaro") << QStringLiteral("другая.zaro");
}

void TestLaterStart::laterStartBringsTheWindowUpOnItsBase() {
    QFETCH(QString, named);
    QFETCH(QString, open);
    TTestHome home;
    home.CreateBase(QStringLiteral("другая.zaro"));
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.ActionMinimize->trigger();
    QVERIFY(window.isMinimized());
    window.ComeForward(named.isEmpty() ? QString() : home.Path(named));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(QFileInfo(data.DatabasePath()), QFileInfo(home.Path(open)));
    QVERIFY(data.IsConnected());
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestLaterStart::namedBaseWaitsForTheOpenDialog() {
    TTestHome home;
    home.CreateBase(QStringLiteral("другая.zaro"));
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QDialog question(&window);
    QString openWhileAsked;
    QTimer::singleShot(0, &question, [&] {
        window.ComeForward(home.Path(QStringLiteral("другая.zaro")));
        QTest::qWait(1500);
        openWhileAsked = data.DatabasePath();
        question.accept();
    });
    question.exec();
    QCOMPARE(QFileInfo(openWhileAsked), QFileInfo(home.Path(QStringLiteral("data/qel.zaro"))));
    QTRY_COMPARE(QFileInfo(data.DatabasePath()), QFileInfo(home.Path(QStringLiteral("другая.zaro"))));
}

void TestLaterStart::announcementWaitsForTheWindowStartedInTheTray() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Events (NameEvent, DayEvent, MonthEvent, TypeofEvent) values ('y', 9, 12, 2)"));
    TFormMain window(data, CreateMainView);
    QList<int> announced;
    window.ShowEventsWindow = [&](int mode) { announced << mode; };
    window.StartMinimized();
    window.OpenBase(false);
    QTest::qWait(50);
    QCOMPARE(announced, QList<int>());
    window.ComeForward(QString());
    QTRY_COMPARE(announced, QList<int>({0}));
    // Once only.
    window.ActionMinimize->trigger();
    window.ComeForward(QString());
    QTest::qWait(50);
    QCOMPARE(announced, QList<int>({0}));
}

QTEST_MAIN(TestLaterStart)
#include "tst_laterstart.moc"
