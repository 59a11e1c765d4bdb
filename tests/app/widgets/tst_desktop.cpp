// The main window on a real X desktop with a window manager and a tray, where minimising, the tray
// icon and placement behave as a user sees them. Driven with xdotool and watched with xwininfo.
// Without a display or a tray these tests skip, unless ZARO_DESKTOP_TESTS asks for them.
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "ui/widgets/ChangeEvent.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "app/widgets/ZaroApplication.h"
#include "storage/Clock.h"
#include "storage/DayCount.h"
#include "storage/UserSettings.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FormFindInGrid.h"
#include "lists/widgets/FrameListCustomer.h"
#include "model/Customer.h"
#include "reminders/widgets/FormListEvents.h"
#include "reminders/widgets/FormShowReminder.h"
#include "editors/widgets/FormCustomer.h"
#include "reports/widgets/FormReport.h"
#include "reports/widgets/FormReportSvod.h"
#include "repeat/widgets/FormPeriodicity.h"
#include "setup/widgets/FormRestoreBackup.h"
#include "setup/widgets/FormSettings.h"
#include "ui/widgets/FormBase.h"

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString WindowId(WId id) { return QStringLiteral("0x") + QString::number(quint64(id), 16); }

bool IsMapped(WId id) {
    return Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(id)})
        .contains(QStringLiteral("Map State: IsViewable"));
}

// The tray icon's own X window: a top-level widget of Qt's tray implementation.
QWidget* TrayIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QSystemTrayIconSys")) return widget;
    return nullptr;
}

// A window's client rectangle on the screen as the X server has it.
QRect ScreenGeometry(const QString& id) {
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto value = [&](const QString& name) {
        const QRegularExpressionMatch match =
            QRegularExpression(name + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(value(QStringLiteral("Absolute upper-left X")), value(QStringLiteral("Absolute upper-left Y")),
                 value(QStringLiteral("Width")), value(QStringLiteral("Height")));
}

// What the window manager's frame adds on each side of a window, empty before it framed it.
QMargins FrameExtents(const QString& id) {
    const QString info =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(info);
    if (!match.hasMatch()) return QMargins();
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                    match.captured(4).toInt());
}

// A window's outer rectangle on the screen, its frame included; empty while it has no frame.
QRect ScreenFrame(const QString& id) {
    const QMargins frame = FrameExtents(id);
    return frame.isNull() ? QRect() : ScreenGeometry(id).marginsAdded(frame);
}

// The outer rectangle stored for a window.
QRect StoredPlacement(const QString& name) {
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/") + name);
    if (!settings->contains(QStringLiteral("Left"))) return QRect();
    const int left = settings->value(QStringLiteral("Left")).toInt();
    const int top = settings->value(QStringLiteral("Top")).toInt();
    return QRect(QPoint(left, top), QPoint(settings->value(QStringLiteral("Right")).toInt() - 1,
                                           settings->value(QStringLiteral("Bottom")).toInt() - 1));
}

// A dialog of the program's kind with something in it.
class TPlacedDialog : public TFormBase {
public:
    explicit TPlacedDialog(bool fixedSize = false) {
        SetPlacementName(QStringLiteral("TPlacedDialog"));
        (new QVBoxLayout(this))->addWidget(new QPushButton(QStringLiteral("Закрыть")));
        if (fixedSize)
            setFixedSize(420, 260);
        else
            resize(420, 260);
    }
};

// The real program, started on its own folder and user store as a user starts it.
class TProgramRun {
public:
    explicit TProgramRun(const QString& home, const QStringList& more = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.remove(QStringLiteral("ZARO_HOME"));
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start(QStringLiteral(ZARO_PROGRAM), QStringList{QStringLiteral("--home"), home, QStringLiteral("--no-splash")} + more);
    }
    ~TProgramRun() {
        if (FProcess.state() == QProcess::NotRunning) return;
        FProcess.kill();
        FProcess.waitForFinished();
    }

    // The id of a visible window of the program with that title once it is mapped, empty if none
    // shows in time. The tray icon's window bears the main window's name, but it is the small one.
    QString WaitForWindow(const QString& title = QStringLiteral("ZARO"), int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && FProcess.state() != QProcess::NotRunning) {
            const QStringList ids = Run(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--pid"), QString::number(FProcess.processId()),
                                         QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& id : ids)
                if (ScreenGeometry(id).width() > 200) return id;
            QTest::qWait(200);
        }
        return QString();
    }

    // Ends the program the way the system does at log-out; it stores its placement on the way.
    bool Terminate() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000)) qWarning("the program did not end");
        else if (FProcess.exitStatus() != QProcess::NormalExit || FProcess.exitCode() != 0)
            qWarning("the program ended with status %d, code %d", int(FProcess.exitStatus()), FProcess.exitCode());
        return FProcess.state() == QProcess::NotRunning && FProcess.exitStatus() == QProcess::NormalExit &&
               FProcess.exitCode() == 0;
    }

private:
    QProcess FProcess;
};

// Waits until the window's rectangle on the screen is as wanted; returns the last one seen.
QRect WaitForGeometry(const QString& id, const std::function<bool(const QRect&)>& wanted) {
    QRect seen;
    QDeadlineTimer deadline(5000);
    do {
        seen = ScreenGeometry(id);
        if (wanted(seen)) break;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return seen;
}


// The outer rectangle of a window once it has been the same for a while (the window manager and
// the program may still move or size it right after it shows).
QRect SettledFrame(const QString& id) {
    QRect last;
    QDeadlineTimer deadline(8000);
    int same = 0;
    while (!deadline.hasExpired() && same < 3) {
        QTest::qWait(150);
        const QRect frame = ScreenFrame(id);
        same = frame.isValid() && frame == last ? same + 1 : 0;
        last = frame;
    }
    return last;
}

// Once the announcement of coming events is up (it runs its own loop), notes its settled outer
// rectangle and its placement's name and closes it with Escape. Call right after what schedules it.
void NoteAndCloseTheAnnouncement(QRect& frame, QString& name) {
    QTimer::singleShot(0, [&frame, &name] {
        TFormListEvents* shown = nullptr;
        (void)QTest::qWaitFor(
            [&shown] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (auto* events = qobject_cast<TFormListEvents*>(window); events && events->isVisible())
                        shown = events;
                return shown != nullptr;
            },
            10000);
        if (!shown || !QTest::qWaitForWindowExposed(shown)) return;
        name = shown->PlacementName();
        frame = SettledFrame(WindowId(shown->winId()));
        QTest::keyClick(shown, Qt::Key_Escape);
    });
}

// A demonstration base in a new program folder; empty when it could not be made.
bool CreateDemoBase(const QString& home) {
    QProcess create;
    create.start(QStringLiteral(ZARO_PROGRAM), {QStringLiteral("--home"), home, QStringLiteral("base"),
                                               QStringLiteral("create"), QStringLiteral("--demo")});
    return create.waitForFinished(10000) && create.exitCode() == 0;
}

// Presses a key in a window as its user does: the window is made active first.
void PressIn(const QString& id, const QString& key) {
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    // Typed into the active window as a keyboard does: a key sent to a named window with
    // --window can lose its release, and the server then keeps it pressed.
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// Clicks a widget of this program with the real pointer.
void ClickOnScreen(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                                    QStringLiteral("click"), QStringLiteral("1")});
}

// One window of each kind that keeps its placement, as the program opens it.
std::unique_ptr<TFormBase> NewPlacedWindow(int kind, TdmMain& data) {
    switch (kind) {
        case 0:
        case 1: {
            auto window = std::make_unique<TFormListEvents>(data);
            window->SetWindowMode(kind);
            window->SetCentreOnScreen(kind == 0);
            return window;
        }
        case 3: {
            auto window = std::make_unique<TFormBaseList>(FrameFactory<TFrameListCustomer>(data));
            window->SetListMode(1);
            return window;
        }
        case 6:
            return std::make_unique<TFormReport>(data);
        case 7:
            return std::make_unique<TFormReportSvod>(data);
        case 8:
            return std::make_unique<TFormFindInGrid>(QList<QPair<int, QString>>{{0, QStringLiteral("Название")}});
        case 10: {
            auto window = std::make_unique<TFormSettings>(data);
            window->SetSettings(&data.Settings());
            return window;
        }
        case 11:
            return std::make_unique<TFormPeriodicity>();
        case 12:
            return std::make_unique<TFormShowReminder>(data);
        case 13:
            return std::make_unique<TFormRestoreBackup>(TBaseBackup(data.DatabasePath()), false, data.Prompt());
        default:
            return std::make_unique<TFormCustomer>(data);
    }
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void minimisingHidesToTheTrayAndTheIconBringsTheWindowBack_data();
    void minimisingHidesToTheTrayAndTheIconBringsTheWindowBack();
    void firstStartTakesMostOfTheScreenAndPlacementSurvivesRestarts();
    void dialogPlacementDoesNotDriftAcrossReopens_data();
    void dialogPlacementDoesNotDriftAcrossReopens();
    void dialogClosedAtOnceKeepsItsPlacement_data();
    void dialogClosedAtOnceKeepsItsPlacement();
    void qtOwnDialogsAreRussian();
    void aReminderPopsUpWhenItsMinuteComes();
    void eventsWindowKeepsItsPlacementAcrossRestarts();
    void eventsWindowKeepsItsPlacementAfterCompaction();
    void everyWindowKeepsItsPlacementAcrossReopens_data();
    void everyWindowKeepsItsPlacementAcrossReopens();
    void reminderPopUpStepsAsideFromAModalDialog_data();
    void reminderPopUpStepsAsideFromAModalDialog();
    void atStartTheEventsWindowAndThePopUpLeaveEachOtherFree();
};

void TestDesktop::initTestCase() {
    const bool required = qEnvironmentVariableIsSet("ZARO_DESKTOP_TESTS");
    const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!display && !required) QSKIP("no X display (set DISPLAY, or run scripts/test.sh)");
    QVERIFY2(display, "the desktop tests need an X display");
    QDeadlineTimer deadline(required ? 5000 : 500);
    while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(50);
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !required) QSKIP("no tray on this desktop");
    QVERIFY2(QSystemTrayIcon::isSystemTrayAvailable(), "the desktop tests need a tray");
}

void TestDesktop::init() {
    TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30));
    TChangeEvent::Install();
}

void TestDesktop::minimisingHidesToTheTrayAndTheIconBringsTheWindowBack_data() {
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("Ctrl+Alt+M") << false;
    QTest::newRow("the window manager's minimise button") << true;
}

void TestDesktop::minimisingHidesToTheTrayAndTheIconBringsTheWindowBack() {
    QFETCH(bool, byWindowManager);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* icon = TrayIconWindow();
    QVERIFY(icon);
    QTRY_VERIFY(IsMapped(icon->winId()));
    const QString id = WindowId(window.winId());
    if (byWindowManager) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id});
    } else {
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
        QTRY_VERIFY(window.isActiveWindow());
        Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+m")});
    }
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(!IsMapped(window.winId()));
    // Nothing maps the hidden window again behind Qt's back (an empty black frame on the screen).
    QTest::qWait(300);
    QVERIFY(!IsMapped(window.winId()));
    QVERIFY(icon->isVisible());
    QVERIFY(IsMapped(icon->winId()));

    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), WindowId(icon->winId()),
                                    QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("1")});
    QTRY_VERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QTRY_VERIFY(IsMapped(window.winId()));
    QVERIFY(IsMapped(icon->winId()));
}

void TestDesktop::firstStartTakesMostOfTheScreenAndPlacementSurvivesRestarts() {
    QTemporaryDir home;
    QProcess create;
    create.start(QStringLiteral(ZARO_PROGRAM), {QStringLiteral("--home"), home.path(), QStringLiteral("base"),
                                               QStringLiteral("create")});
    QVERIFY(create.waitForFinished(10000));
    QCOMPARE(create.exitCode(), 0);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed;
    {
        TProgramRun run(home.path());
        const QString id = run.WaitForWindow();
        QVERIFY(!id.isEmpty());
        // The first start, with nothing stored, takes most of the free area, centred.
        const QRect first = ScreenGeometry(id);
        QVERIFY2(first.width() >= available.width() * 3 / 4 && first.height() >= available.height() * 7 / 10,
                 qPrintable(QStringLiteral("%1x%2").arg(first.width()).arg(first.height())));
        QVERIFY(qAbs(first.center().x() - available.center().x()) < 20);
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id, QStringLiteral("900"), QStringLiteral("600")});
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), id, QStringLiteral("150"), QStringLiteral("120")});
        placed = WaitForGeometry(id, [](const QRect& seen) { return seen.size() == QSize(900, 600); });
        QCOMPARE(placed.size(), QSize(900, 600));
        QVERIFY(run.Terminate());
    }
    // Two restarts: a window that grew by its frame at each start would show it by now.
    for (int start = 0; start < 2; ++start) {
        TProgramRun run(home.path());
        const QString id = run.WaitForWindow();
        QVERIFY(!id.isEmpty());
        QCOMPARE(WaitForGeometry(id, [&](const QRect& seen) { return seen == placed; }), placed);
        QVERIFY(run.Terminate());
    }
}

void TestDesktop::dialogPlacementDoesNotDriftAcrossReopens_data() {
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("sizeable") << false;
    QTest::newRow("fixed size") << true;
}

void TestDesktop::dialogPlacementDoesNotDriftAcrossReopens() {
    QFETCH(bool, fixedSize);
    TTestHome home;
    QRect stored;
    for (int round = 0; round < 4; ++round) {
        auto dialog = std::make_unique<TPlacedDialog>(fixedSize);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QString id = WindowId(dialog->winId());
        QRect before;
        if (round == 0) {
            QTRY_VERIFY(ScreenFrame(id).isValid());
            before = ScreenFrame(id);
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), id, QStringLiteral("446"), QStringLiteral("252")});
        }
        // The window stands where it was closed the last time, frame corner for frame corner, and
        // Qt sees the frame the window manager drew.
        QRect frame;
        WaitForGeometry(id, [&](const QRect&) {
            frame = ScreenFrame(id);
            return frame.isValid() && dialog->frameGeometry() == frame &&
                   (round == 0 ? frame != before : frame == stored);
        });
        if (round > 0) QCOMPARE(frame, stored);
        QCOMPARE(dialog->frameGeometry(), frame);
        dialog->reject();
        dialog.reset();
        QCOMPARE(StoredPlacement(QStringLiteral("TPlacedDialog")), frame);
        stored = frame;
    }
}

void TestDesktop::dialogClosedAtOnceKeepsItsPlacement_data() {
    QTest::addColumn<bool>("placedBefore");
    QTest::addColumn<int>("wait");
    QTest::newRow("first open, no wait") << false << 0;
    QTest::newRow("first open, a moment") << false << 5;
    QTest::newRow("placed before, no wait") << true << 0;
    QTest::newRow("placed before, a moment") << true << 5;
}

void TestDesktop::dialogClosedAtOnceKeepsItsPlacement() {
    QFETCH(bool, placedBefore);
    QFETCH(int, wait);
    TTestHome home;
    QRect placed;
    if (placedBefore) {
        TPlacedDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString id = WindowId(dialog.winId());
        QTRY_VERIFY(ScreenFrame(id).isValid() && dialog.windowHandle()->frameGeometry() == ScreenFrame(id));
        placed = ScreenFrame(id);
        dialog.reject();
    }
    {
        TPlacedDialog dialog;
        dialog.show();
        if (wait > 0) QTest::qWait(wait);
        dialog.reject();
    }
    const QRect stored = StoredPlacement(QStringLiteral("TPlacedDialog"));
    if (placedBefore) {
        QCOMPARE(stored, placed);
    } else if (stored.isValid()) {
        // Whatever is stored holds the whole dialog and its frame, not a 1×1 or client-only size.
        QVERIFY2(stored.width() > 420 && stored.height() > 260,
                 qPrintable(QStringLiteral("%1x%2").arg(stored.width()).arg(stored.height())));
    }
}

void TestDesktop::qtOwnDialogsAreRussian() {
    // The desktop's own platform theme gives the buttons their texts here, not the offscreen one.
    QMessageBox box(QMessageBox::Question, QStringLiteral("ZARO"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void TestDesktop::aReminderPopsUpWhenItsMinuteComes() {
    QTemporaryDir home;
    QProcess create;
    create.start(QStringLiteral(ZARO_PROGRAM), {QStringLiteral("--home"), home.path(), QStringLiteral("base"),
                                               QStringLiteral("create"), QStringLiteral("--demo")});
    QVERIFY(create.waitForFinished(10000));
    QCOMPARE(create.exitCode(), 0);
    // The demonstration base reminds of today's 10:00 job at 09:45; the program's clock starts a
    // minute before.
    const QString clock = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 09:44");
    TProgramRun run(home.path(), {QStringLiteral("--clock"), clock});
    QVERIFY(!run.WaitForWindow().isEmpty());
    QVERIFY(run.WaitForWindow(QStringLiteral("Напоминание"), 500).isEmpty());
    const QString popUp = run.WaitForWindow(QStringLiteral("Напоминание"), 90000);
    QVERIFY2(!popUp.isEmpty(), "no reminder within the minute");
    QVERIFY(IsMapped(popUp.toULongLong()));
}

void TestDesktop::eventsWindowKeepsItsPlacementAcrossRestarts() {
    QTemporaryDir home;
    QVERIFY(CreateDemoBase(home.path()));
    const QString title = QStringLiteral("Ближайшие события");
    QRect first;
    // Early in the day, before the demonstration's first reminder: a pop-up coming up would take the
    // keyboard from the announcement.
    const QString clock = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 08:00");
    for (int start = 0; start < 4; ++start) {
        TProgramRun run(home.path(), {QStringLiteral("--clock"), clock});
        const QString id = run.WaitForWindow(title);
        QVERIFY2(!id.isEmpty(), "no announcement of the demonstration's events");
        const QRect frame = SettledFrame(id);
        QVERIFY(frame.isValid());
        if (start == 0)
            first = frame;
        else
            QCOMPARE(frame, first);
        PressIn(id, QStringLiteral("Escape"));
        QTRY_VERIFY(run.WaitForWindow(title, 200).isEmpty());
        QVERIFY(run.Terminate());
    }
}

void TestDesktop::eventsWindowKeepsItsPlacementAfterCompaction() {
    TTestHome home;
    TdmMain& data = home.Data();
    const QDate today = DaysToDate(TClock::Today());
    QVERIFY(InsertRow(data, QStringLiteral("Events"),
                      {{QStringLiteral("NameEvent"), QStringLiteral("День рождения")},
                       {QStringLiteral("DayEvent"), today.day()},
                       {QStringLiteral("MonthEvent"), today.month()},
                       {QStringLiteral("YearEvent"), 1980},
                       {QStringLiteral("TypeofEvent"), 1}}) > 0);
    TFormMain window(data, CreateMainView);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QRect atOpen;
    QString name;
    window.OpenBase(false);
    NoteAndCloseTheAnnouncement(atOpen, name);
    QTRY_VERIFY_WITH_TIMEOUT(atOpen.isValid(), 20000);
    QTRY_COMPARE(StoredPlacement(name), atOpen);

    // Compacting closes the base and opens it again, which announces the events once more.
    home.Prompt.Answers = {TMsgButton::Yes};
    QRect afterCompaction;
    window.ActionCompact->trigger();
    QCOMPARE(home.Prompt.Messages.size(), 1);
    NoteAndCloseTheAnnouncement(afterCompaction, name);
    QTRY_VERIFY_WITH_TIMEOUT(afterCompaction.isValid(), 20000);
    QCOMPARE(afterCompaction, atOpen);
    QTRY_COMPARE(StoredPlacement(name), atOpen);
}

void TestDesktop::everyWindowKeepsItsPlacementAcrossReopens_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("events announcement") << 0;
    QTest::newRow("events list") << 1;
    QTest::newRow("a list") << 3;
    QTest::newRow("report") << 6;
    QTest::newRow("summary report") << 7;
    QTest::newRow("find") << 8;
    QTest::newRow("an editor") << 9;
    QTest::newRow("settings") << 10;
    QTest::newRow("repeat rule") << 11;
    QTest::newRow("reminder pop-up") << 12;
    QTest::newRow("restore from a copy") << 13;
}

void TestDesktop::everyWindowKeepsItsPlacementAcrossReopens() {
    QFETCH(int, kind);
    TTestHome home;
    TdmMain& data = home.Data();
    TCustomer customer(data);
    QRect first;
    for (int round = 0; round < 4; ++round) {
        std::unique_ptr<TFormBase> window = NewPlacedWindow(kind, data);
        if (auto* editor = dynamic_cast<TFormCustomer*>(window.get())) editor->SetEditObject(&customer);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString id = WindowId(window->winId());
        const QRect frame = SettledFrame(id);
        QVERIFY(frame.isValid());
        if (round == 0)
            first = frame;
        else
            QCOMPARE(frame, first);
        QTRY_COMPARE(window->windowHandle()->frameGeometry(), frame);
        const QString name = window->PlacementName();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->close();
        window.reset();
        QCOMPARE(StoredPlacement(name), frame);
    }
}

void TestDesktop::reminderPopUpStepsAsideFromAModalDialog_data() {
    QTest::addColumn<bool>("popUpFirst");
    QTest::newRow("the dialog opens over the pop-up") << true;
    QTest::newRow("the pop-up comes while the dialog is open") << false;
}

void TestDesktop::reminderPopUpStepsAsideFromAModalDialog() {
    QFETCH(bool, popUpFirst);
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Reminder (TextReminder, DateTimeReminder) values ('Позвонить', ?)"),
                 {TClock::Now() - EncodeTime(0, 5)});
    data.LoadDueReminders();
    QPointer<TFormShowReminder> popUp = new TFormShowReminder(data);
    for (const TReminder& reminder : data.Reminders()) popUp->AddReminder(reminder);
    TPlacedDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both where they would cover each other: the dialog over the pop-up's corner.
    dialog.move(area.right() - 600, area.bottom() - 450);
    popUp->move(area.right() - 500, area.bottom() - 350);
    auto showPopUp = [&] {
        popUp->show();
        popUp->raise();
        QVERIFY(QTest::qWaitForWindowExposed(popUp.data()));
    };
    if (popUpFirst) showPopUp();
    if (QTest::currentTestFailed()) return;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (!popUpFirst) showPopUp();
    if (QTest::currentTestFailed()) return;
    const QString popUpId = WindowId(popUp->winId());
    const QString dialogId = WindowId(dialog.winId());
    QRect popUpFrame = SettledFrame(popUpId);
    const QRect dialogFrame = SettledFrame(dialogId);
    popUpFrame = SettledFrame(popUpId);
    QVERIFY2(!popUpFrame.intersects(dialogFrame),
             qPrintable(QStringLiteral("pop-up %1,%2 %3x%4 over the dialog %5,%6 %7x%8")
                            .arg(popUpFrame.x()).arg(popUpFrame.y()).arg(popUpFrame.width()).arg(popUpFrame.height())
                            .arg(dialogFrame.x()).arg(dialogFrame.y()).arg(dialogFrame.width()).arg(dialogFrame.height())));
    // Once the dialog is answered, the pop-up takes clicks.
    dialog.reject();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTest::qWait(300);
    QVERIFY2(popUp, "the pop-up closed by itself");
    ClickOnScreen(popUp->ButtonClose);
    QTRY_VERIFY(!popUp);
}

void TestDesktop::atStartTheEventsWindowAndThePopUpLeaveEachOtherFree() {
    QTemporaryDir home;
    QVERIFY(CreateDemoBase(home.path()));
    // The demonstration's reminder of the 10:00 job is due from 09:45, and an event falls today.
    const QString clock = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 09:50");
    TProgramRun run(home.path(), {QStringLiteral("--clock"), clock});
    const QString events = run.WaitForWindow(QStringLiteral("Ближайшие события"));
    const QString popUp = run.WaitForWindow(QStringLiteral("Напоминание"));
    QVERIFY(!events.isEmpty());
    QVERIFY(!popUp.isEmpty());
    const QRect eventsFrame = SettledFrame(events);
    const QRect popUpFrame = SettledFrame(popUp);
    QVERIFY(eventsFrame.isValid() && popUpFrame.isValid());
    QVERIFY(!eventsFrame.intersects(popUpFrame));
    QVERIFY(run.Terminate());
}

int main(int argc, char** argv) {
    // Without a display Qt would end the program before any test could skip.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TZaroApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
