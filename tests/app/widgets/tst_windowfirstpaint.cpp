// The program's start: the main window (or, started to the tray, the tray's wait) comes first, and
// the reminders that are due and the day's copy of the base follow once the window is painted.
#include <QPointer>
#include <QWindow>
#include <QtTest>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "reminders/widgets/FormShowReminder.h"
#include "storage/BaseBackup.h"
#include "storage/Clock.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Notes, in their order, the main window's first expose and the reminder pop-up's first showing.
class TStartOrder : public QObject {
public:
    TStartOrder(QWidget& window) : FWindow(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~TStartOrder() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == FWindow.windowHandle() && FWindow.windowHandle()->isExposed())
            Note(QStringLiteral("window painted"));
        if (event->type() == QEvent::Show && qobject_cast<TFormShowReminder*>(watched))
            Note(QStringLiteral("reminder shown"));
        return false;
    }

private:
    void Note(const QString& what) {
        if (!Seen.contains(what)) Seen << what;
    }
    QWidget& FWindow;
};

}  // namespace

class TestWindowFirstPaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void remindersAndTheCopyFollowTheFirstPaint_data();
    void remindersAndTheCopyFollowTheFirstPaint();
};

void TestWindowFirstPaint::init() {
    TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30));
    TChangeEvent::Install();
}

void TestWindowFirstPaint::remindersAndTheCopyFollowTheFirstPaint_data() {
    QTest::addColumn<bool>("minimized");
    QTest::newRow("the window") << false;
    QTest::newRow("to the tray") << true;
}

void TestWindowFirstPaint::remindersAndTheCopyFollowTheFirstPaint() {
    QFETCH(bool, minimized);
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Reminder (TextReminder, DateTimeReminder) values ('Позвонить в банк', ?)"),
                 {TClock::Now() - EncodeTime(0, 5)});
    const TBaseBackup backup(home.Path(QStringLiteral("data/qel.zaro")));
    TFormMain window(data, CreateMainView);
    TStartOrder order(window);
    window.Start(minimized);
    // The base is open and its view built for the first paint; the rest waits.
    QVERIFY(data.IsConnected());
    QVERIFY(window.MainFrame());
    QVERIFY(!window.ReminderWindow());
    QCOMPARE(window.isVisible(), !minimized);

    QTRY_VERIFY(window.ReminderWindow() && window.ReminderWindow()->isVisible());
    QCOMPARE(window.ReminderWindow()->ReminderCount(), 1);
    QTRY_COMPARE(backup.Copies().size(), 1);
    if (minimized) {
        QVERIFY(!window.isVisible());
        QCOMPARE(order.Seen, QStringList{QStringLiteral("reminder shown")});
    } else {
        QCOMPARE(order.Seen, QStringList({QStringLiteral("window painted"), QStringLiteral("reminder shown")}));
    }
}

QTEST_MAIN(TestWindowFirstPaint)
#include "tst_windowfirstpaint.moc"
