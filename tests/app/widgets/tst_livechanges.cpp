/*
 * Checks that the main window follows what another program does to the same base. Each test runs
 * the real command-line program on a shared test home and then waits for the window's watcher to
 * act: the week view gains a box, an open task editor keeps its typed text, and the window's own
 * saves are not echoed back. The server tests also stop and restart the PostgreSQL test server and
 * follow the link-lost label, the failed and then successful save, and the command line's error.
 * Server tests are skipped when no test server is ready.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrlQuery>
#include <QtTest>
#include <unistd.h>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/FrameMultyDay.h"
#include "editors/widgets/FormEditTask.h"
#include "model/Task.h"
#include "storage/BaseWatcher.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/ServerBase.h"
#include "support/CliRun.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Generous: another program's change is looked for every second or two, on a busy machine.
constexpr int kWaitMs = 10000;

// A top-level window counting the change messages it receives.
class TMessageCounter : public QWidget {
public:
    // Change message codes in the order they arrive; anOpenEditorKeepsWhatWasTyped polls this for
    // WM_TASK_CHANGED to know that the change reached a top-level window.
    QList<int> Messages;

protected:
    bool event(QEvent* event) override {
        // The type compared here is the one TChangeEvent::Install registers, which is why
        // initTestCase calls it before any window exists; returning true marks the event handled,
        // and every other event goes on to QWidget.
        if (event->type() == TChangeEvent::EventType()) {
            Messages << static_cast<TChangeEvent*>(event)->Message;
            return true;
        }
        return QWidget::event(event);
    }
};

// Runs the real command-line program, a second program on the same base.
QString RunZaro(const TTestHome& home, const QStringList& arguments) {
    QProcess process;
    // The test home comes first so that both programs share one ZARO.ini and one base; callers add
    // the subcommand after it.
    process.start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path(), "--yes"} + arguments);
    // The result is an empty string on success, fixed text after a 60 s timeout, or the program's
    // stderr on a crash or a non-zero exit, so callers hand it straight to QVERIFY2.
    if (!process.waitForFinished(60000)) return QStringLiteral("the program did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return QString();
}

void WriteIni(const TTestHome& home, const QString& key, const QString& value) {
    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    // Keys go under the Defaults group; tests write them before home.Data(false) and before the
    // window is created, so that the start reads them.
    ini.setValue(QStringLiteral("Defaults/") + key, value);
}

// What the user types, letter by letter (QTest's own typing knows no Cyrillic).
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // Key_unknown with the character as the event text makes the line edit insert that text;
        // each character gets its own press and release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

int FridayBoxes(TFormMain& window) {
    auto* week = qobject_cast<TFrameMultyDay*>(window.MainFrame());
    // Column index 4 holds the jobs dated 2026-12-11 in these tests. When the main frame is not a
    // TFrameMultyDay the result is -1, so comparisons with 0, 1 or 2 fail instead of dereferencing
    // null.
    return week ? week->Column(4)->BoxCount() : -1;
}

// The test server, stopped and started again with its own settings by its own user; started again
// at the end whatever happened.
class TServerSwitch {
public:
    TServerSwitch() {
        const QUrl socket(qEnvironmentVariable("ZARO_TEST_PG_SOCKET"));
        // The socket URL's host query item names the socket directory, and the data folder is
        // taken as its sibling "data". With no host, FData stays empty and IsReady is false, so
        // the test skips.
        const QString host = QUrlQuery(socket).queryItemValue(QStringLiteral("host"));
        if (host.isEmpty()) return;
        FData = QFileInfo(host).absolutePath() + QStringLiteral("/data");
        // The folder's owner decides whether PgCtl must switch user.
        FOwner = QFileInfo(FData).owner();
    }
    ~TServerSwitch() {
        // The server is started again only if Stop was called and no later Start succeeded, so a
        // failing check partway through leaves the server running.
        if (FStopped) Start();
    }
    // The postmaster.opts file keeps the options of the last start, and restart reads them from
    // there, so this file is what Start needs.
    bool IsReady() const { return QFileInfo(FData + QStringLiteral("/postmaster.opts")).isFile(); }
    bool Stop() {
        // The flag is set before the call, so that the destructor still tries a restart if
        // stopping fails halfway.
        FStopped = true;
        return PgCtl({"-m", "fast", "-w", "stop"});
    }
    // The settings of the last start are taken again from the data folder.
    bool Start() {
        // With -w and -t 60, pg_ctl waits up to 60 s for the server to accept connections; its log
        // goes to server.log in the data folder.
        if (!PgCtl({"-w", "-t", "60", "-l", FData + QStringLiteral("/server.log"), "restart"})) return false;
        FStopped = false;
        return true;
    }

private:
    bool PgCtl(const QStringList& arguments) const {
        QStringList command{QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl"), QStringLiteral("-D"), FData};
        command += arguments;
        QProcess process;
        // When the test runs as root under another user name, pg_ctl runs through runuser as the
        // data folder's owner; otherwise takeFirst splits the program from its arguments.
        if (FOwner != qEnvironmentVariable("USER") && ::geteuid() == 0)
            process.start(QStringLiteral("runuser"), QStringList{"-u", FOwner, "--"} + command);
        else
            process.start(command.takeFirst(), command);
        // Success needs both a finish within 90 s and exit code 0; otherwise stderr goes to the
        // test log.
        const bool done = process.waitForFinished(90000) && process.exitCode() == 0;
        if (!done) qWarning() << process.readAllStandardError();
        return done;
    }

    QString FData;
    QString FOwner;
    bool FStopped = false;
};

}  // namespace

class TestLiveChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void anotherProgramsChangeReachesTheWindow();
    void ownWritesAreNotShownTwice();
    void anOpenEditorKeepsWhatWasTyped_data();
    void anOpenEditorKeepsWhatWasTyped();
    void aServerBaseChangeReachesTheWindowWithItsRows();
    void losingTheServerKeepsTheWindowAndComesBack();
};

// The change event type is registered once, for every test function.
void TestLiveChanges::initTestCase() { TChangeEvent::Install(); }

// Each test starts on Wednesday 2026-12-09 at 11:30, so the week shown includes the Friday
// 2026-12-11 used by the job commands.
void TestLiveChanges::init() { TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30)); }

void TestLiveChanges::anotherProgramsChangeReachesTheWindow() {
    TTestHome home;
    home.CreateBase();
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("3"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    // The Friday column is empty before the other program adds its job.
    QCOMPARE(FridayBoxes(window), 0);
    const QString failed = RunZaro(home, {"job", "add", "--title", "Совещание", "--date", "2026-12-11", "--start", "10:00", "--plan", "1:00"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // QTRY keeps processing events while polling, which lets the watcher's periodic check run, for
    // up to kWaitMs.
    QTRY_COMPARE_WITH_TIMEOUT(FridayBoxes(window), 1, kWaitMs);
}

void TestLiveChanges::ownWritesAreNotShownTwice() {
    TTestHome home;
    home.CreateBase();
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    // The spy counts only refreshes caused by the watcher, not the save below.
    QSignalSpy heard(window.Watcher(), &TBaseWatcher::Changed);
    TTask task(data);
    task.NameTask = QStringLiteral("Своя");
    QVERIFY(task.Save() > 0);
    // Several checks pass without a word of the window's own write.
    QTest::qWait(4000);
    QCOMPARE(heard.count(), 0);
    const QString failed = RunZaro(home, {"task", "add", "--name", "Чужая"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_COMPARE_WITH_TIMEOUT(heard.count(), 1, kWaitMs);
    // One commit elsewhere is one refresh here.
    QTest::qWait(4000);
    QCOMPARE(heard.count(), 1);
}

void TestLiveChanges::anOpenEditorKeepsWhatWasTyped_data() {
    QTest::addColumn<QStringList>("command");
    QTest::newRow("deadline set") << QStringList{"task", "set", "%1", "--deadline", "2026-12-20"};
    QTest::newRow("task deleted") << QStringList{"task", "delete", "%1"};
}

void TestLiveChanges::anOpenEditorKeepsWhatWasTyped() {
    QFETCH(QStringList, command);
    TTestHome home;
    home.CreateBase();
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("5"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    TTask task(data);
    task.NameTask = QStringLiteral("Задача");
    const int taskId = task.Save();
    QVERIFY(taskId > 0);
    TFormEditTask form(data);
    form.SetEditObject(&task);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TMessageCounter counter;
    counter.show();
    form.EditName->setFocus();
    form.EditName->end(false);
    TypeText(form.EditName, QStringLiteral(" в срок"));
    // The saved task's id replaces %1 in the row's command.
    command.replaceInStrings("%1", QString::number(taskId));
    const QString failed = RunZaro(home, command);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // The change reaches every window, the editor among them, which keeps what was typed.
    QTRY_VERIFY_WITH_TIMEOUT(counter.Messages.contains(WM_TASK_CHANGED), kWaitMs);
    // The typed text survives the refresh, and the form still counts as modified.
    QCOMPARE(form.EditName->text(), QStringLiteral("Задача в срок"));
    QVERIFY(form.Modified());
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    if (command[1] == "delete") {
        // For a deleted task the save is refused with this message, and the typed text and the
        // modified flag stay.
        QCOMPARE(home.Prompt.Errors, QStringList{"Задача удалена другой программой. Изменения не сохранены."});
        QVERIFY(form.Modified());
        QCOMPARE(form.EditName->text(), QStringLiteral("Задача в срок"));
        // The modified flag is cleared before the form goes out of scope.
        form.SetModified(false);
        return;
    }
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(data.SelectValue("select NameTask from Task where IDTask=?", {taskId}).toString(), QString("Задача в срок"));
    // The saved row has both the typed name and the deadline set by the other program.
    QCOMPARE(data.GetTaskPlanCompletion(taskId), EncodeDate(2026, 12, 20));
}

void TestLiveChanges::aServerBaseChangeReachesTheWindowWithItsRows() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    // The server base must exist before the Database key points the home at it.
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TTestHome home;
    WriteIni(home, QStringLiteral("Database"), pg.Address());
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("3"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    // On failure the prompt's errors explain why no server base was opened.
    QVERIFY2(data.IsServerBase(), qPrintable(home.Prompt.Errors.join('\n')));
    QSignalSpy heard(window.Watcher(), &TBaseWatcher::Changed);
    // The window's own save is not heard back.
    TTask own(data);
    own.NameTask = QStringLiteral("Своя");
    QVERIFY(own.Save() > 0);
    const QString failed = RunZaro(home, {"--base", pg.Address(), "job", "add", "--title", "Совещание", "--date",
                                          "2026-12-11", "--start", "10:00", "--plan", "1:00"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_COMPARE_WITH_TIMEOUT(FridayBoxes(window), 1, kWaitMs);
    // Exactly one refresh arrives: the window's own Task save earlier adds none.
    QCOMPARE(heard.count(), 1);
    // The Changed signal's first argument carries the tables and ids of the commit.
    const auto changes = heard.first().first().value<TBaseChanges>();
    QVERIFY(changes.Touches(QStringLiteral("Job")));
    QVERIFY(!changes.Touches(QStringLiteral("Task")));
    // max(IDJob) is the job the other program just added.
    const int jobId = data.SelectValue(QStringLiteral("select max(IDJob) from Job")).toInt();
    QVERIFY(changes.Ids(QStringLiteral("Job")).contains(jobId));
}

void TestLiveChanges::losingTheServerKeepsTheWindowAndComesBack() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    TServerSwitch server;
    if (!server.IsReady()) QSKIP("the test server's data folder is not known (ZARO_TEST_PG_SOCKET)");
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TTestHome home;
    WriteIni(home, QStringLiteral("Database"), pg.Address());
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("3"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY2(data.IsServerBase(), qPrintable(home.Prompt.Errors.join('\n')));
    QString failed = RunZaro(home, {"--base", pg.Address(), "job", "add", "--title", "Совещание", "--date",
                                    "2026-12-11", "--start", "10:00", "--plan", "1:00"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_COMPARE_WITH_TIMEOUT(FridayBoxes(window), 1, kWaitMs);
    TTask task(data);
    task.NameTask = QStringLiteral("Задача");
    const int taskId = task.Save();
    QVERIFY(taskId > 0);
    TFormEditTask form(data);
    form.SetEditObject(&task);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* lost = window.statusBar()->findChild<QLabel*>(QStringLiteral("LinkLost"));
    QVERIFY(lost);
    QVERIFY(lost->isHidden());

    QVERIFY(server.Stop());
    // Stopping the server makes the status bar's LinkLost label appear within kWaitMs.
    QTRY_VERIFY_WITH_TIMEOUT(lost->isVisible(), kWaitMs);
    QCOMPARE(lost->text(), QStringLiteral("Нет связи с сервером базы"));
    // What was on screen stays.
    QCOMPARE(FridayBoxes(window), 1);
    form.EditName->setFocus();
    form.EditName->end(false);
    TypeText(form.EditName, QStringLiteral(" в срок"));
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // Saving while the link is lost gives exactly one error, and the typed text stays unsaved.
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY2(home.Prompt.Errors.first().startsWith(QStringLiteral("Нет связи с сервером базы")),
             qPrintable(home.Prompt.Errors.first()));
    QVERIFY(form.Modified());
    QCOMPARE(form.EditName->text(), QStringLiteral("Задача в срок"));
    // The command line says so and fails.
    const TCliResult cli = RunCommandLine(home, {"--base", pg.Address(), "customers"});
    QVERIFY2(cli.Code == 1, qPrintable(cli.Err));
    QVERIFY2(cli.Err.contains(QStringLiteral("Нет связи с сервером базы")), qPrintable(cli.Err));

    QVERIFY(server.Start());
    // After the restart the label hides again once the link comes back.
    QTRY_VERIFY_WITH_TIMEOUT(lost->isHidden(), kWaitMs);
    // Listening again: another program's change made after the return reaches the window.
    failed = RunZaro(home, {"--base", pg.Address(), "job", "add", "--title", "Обед", "--date", "2026-12-11",
                            "--start", "13:00", "--plan", "1:00"});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_COMPARE_WITH_TIMEOUT(FridayBoxes(window), 2, kWaitMs);
    // What was typed is saved now.
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // The count is still 1, so the second save added no error; the flag clears, and the name
    // reaches the server.
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(!form.Modified());
    QCOMPARE(data.SelectValue("select NameTask from Task where IDTask=?", {taskId}).toString(), QString("Задача в срок"));
}

QTEST_MAIN(TestLiveChanges)
#include "tst_livechanges.moc"
