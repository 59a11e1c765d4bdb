// One running window and the start at login, with the real program on a real X desktop with a
// window manager and a tray: a later start brings the running window forward or opens its base
// there, a killed program does not block the next start, the settings write the autostart entry,
// and a start to the tray shows only the tray icon and still reminds.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/SingleInstance.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "app/widgets/ZaroApplication.h"
#include "storage/AutostartEntry.h"
#include "setup/widgets/FormSettings.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QSize WindowSize(const QString& id) {
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto value = [&](const QString& name) {
        const QRegularExpressionMatch match = QRegularExpression(name + QStringLiteral(":\\s+(\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QSize(value(QStringLiteral("Width")), value(QStringLiteral("Height")));
}

// The visible windows of that title, of one process or of any, leaving out the small tray icon
// window that bears the main window's title.
QStringList VisibleWindows(const QString& title, qint64 pid = 0) {
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible")};
    if (pid) arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << QLatin1Char('^') + title + QLatin1Char('$');
    QStringList windows;
    for (const QString& id : Run(QStringLiteral("xdotool"), arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (WindowSize(id).width() > 200) windows << id;
    return windows;
}

// The program's icons the tray shows, of every running copy: its embedded windows of the program's
// class at an icon's size (one taken out of the tray stays behind as a 1 pixel wide window).
int TrayIcons() {
    const QString tree = Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    static const QRegularExpression icon(QStringLiteral("\\(\"zaro-gui\" \"ZARO\"\\)\\s+(\\d+)x(\\d+)"));
    int count = 0;
    for (auto match = icon.globalMatch(tree); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int width = found.captured(1).toInt();
        if (width > 1 && width < 100) ++count;
    }
    return count;
}

QString ActiveWindow() {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)"))
                                              .match(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    return match.hasMatch() ? QString::number(match.captured(1).toULongLong(nullptr, 16)) : QString();
}

// The files a process holds open.
QStringList OpenFiles(qint64 pid) {
    QStringList files;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) files << fd.symLinkTarget();
    return files;
}

QProcessEnvironment ProgramEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.remove(QStringLiteral("ZARO_HOME"));
    return environment;
}

// The real program, started on its own folder and user store as a user starts it.
class TProgram {
public:
    TProgram(const QString& home, const QStringList& arguments, const QString& workingFolder = QString()) {
        FProcess.setProcessEnvironment(ProgramEnvironment(home));
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!workingFolder.isEmpty()) FProcess.setWorkingDirectory(workingFolder);
        FProcess.start(QStringLiteral(ZARO_PROGRAM), QStringList{QStringLiteral("--home"), home} + arguments);
    }
    // A start through the shell, as the desktop starts an entry's Exec line.
    TProgram(const QString& commandLine, bool throughShell, const QString& home) {
        Q_ASSERT(throughShell);
        FProcess.setProcessEnvironment(ProgramEnvironment(home));
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec ") + commandLine});
    }
    ~TProgram() {
        if (FProcess.state() == QProcess::NotRunning) return;
        FProcess.kill();
        FProcess.waitForFinished();
    }

    qint64 Pid() const { return FProcess.processId(); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }

    // The main window's id once it shows, empty if it does not in time.
    QString WaitForWindow(const QString& title = QStringLiteral("ZARO"), int timeoutMs = 15000) {
        QDeadlineTimer deadline(timeoutMs);
        do {
            const QStringList windows = VisibleWindows(title, Pid());
            if (!windows.isEmpty()) return windows.first();
            QTest::qWait(200);
        } while (!deadline.hasExpired() && Running());
        return QString();
    }

    // True when the program ended by itself with status 0 in time.
    bool EndsWithSuccess(int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (Running() && !deadline.hasExpired()) QTest::qWait(50);
        return !Running() && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
    }

    void Kill() {
        FProcess.kill();
        FProcess.waitForFinished();
    }

private:
    QProcess FProcess;
};

bool CreateBase(const QString& home, const QStringList& more = {}) {
    QProcess create;
    create.start(QStringLiteral(ZARO_PROGRAM), QStringList{QStringLiteral("--home"), home} + more +
                                                   QStringList{QStringLiteral("base"), QStringLiteral("create")});
    return create.waitForFinished(30000) && create.exitCode() == 0;
}

// Runs `act` on the settings dialog once "Настройки" has opened it, then closes it with "Ок".
void OnSettingsDialog(const std::function<void(TFormSettings&)>& act) {
    QTimer::singleShot(0, [act] {
        TFormSettings* dialog = nullptr;
        QDeadlineTimer deadline(10000);
        while (!dialog && !deadline.hasExpired()) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<TFormSettings*>(widget); found && found->isVisible()) dialog = found;
            if (!dialog) QTest::qWait(20);
        }
        if (!dialog) return;
        act(*dialog);
        QTest::mouseClick(dialog->ButtonOk(), Qt::LeftButton);
    });
}

}  // namespace

class TestDesktopInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void secondStartBringsTheFirstForward_data();
    void secondStartBringsTheFirstForward();
    void secondStartWithAnotherBaseOpensItThere_data();
    void secondStartWithAnotherBaseOpensItThere();
    void killedProgramDoesNotBlockTheNextStart();
    void autostartSettingWritesAndRemovesTheEntry();
    void startAtLoginShowsOnlyTheTrayIconAndReminds();
};

void TestDesktopInstance::initTestCase() {
    const bool required = qEnvironmentVariableIsSet("ZARO_DESKTOP_TESTS");
    const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!display && !required) QSKIP("no X display (set DISPLAY, or run scripts/test.sh)");
    QVERIFY2(display, "the desktop tests need an X display");
    QDeadlineTimer deadline(required ? 5000 : 500);
    while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(50);
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !required) QSKIP("no tray on this desktop");
    QVERIFY2(QSystemTrayIcon::isSystemTrayAvailable(), "the desktop tests need a tray");
}

void TestDesktopInstance::secondStartBringsTheFirstForward_data() {
    QTest::addColumn<bool>("fromTray");
    QTest::newRow("from the tray") << true;
    QTest::newRow("from behind another window") << false;
}

void TestDesktopInstance::secondStartBringsTheFirstForward() {
    QFETCH(bool, fromTray);
    QTemporaryDir home;
    QVERIFY(CreateBase(home.path()));
    TProgram first(home.path(), {QStringLiteral("--no-splash")});
    const QString id = first.WaitForWindow();
    QVERIFY(!id.isEmpty());
    QWidget other;
    other.setWindowTitle(QStringLiteral("Другая программа"));
    if (fromTray) {
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id});
        QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows(QStringLiteral("ZARO"), first.Pid()).isEmpty(), 10000);
    } else {
        other.resize(600, 400);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                        QString::number(other.winId())});
        QTRY_COMPARE(ActiveWindow(), QString::number(other.winId()));
    }

    TProgram second(home.path(), QStringList());
    QVERIFY(second.EndsWithSuccess());
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), id, 10000);
    QVERIFY(first.Running());
    // One main window and one tray icon on the whole desktop.
    QCOMPARE(VisibleWindows(QStringLiteral("ZARO")), QStringList{id});
    QCOMPARE(TrayIcons(), 1);
}

void TestDesktopInstance::secondStartWithAnotherBaseOpensItThere_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--base") << QStringList{QStringLiteral("--base"), QStringLiteral("другая.zaro")};
    QTest::newRow("the file as the one word, as a file manager gives it") << QStringList{QStringLiteral("другая.zaro")};
}

void TestDesktopInstance::secondStartWithAnotherBaseOpensItThere() {
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(CreateBase(home.path()));
    const QString otherBase = home.filePath(QStringLiteral("другая.zaro"));
    QVERIFY(CreateBase(home.path(), {QStringLiteral("--base"), otherBase}));
    const QString firstBase = home.filePath(QStringLiteral("data/qel.zaro"));
    TProgram first(home.path(), {QStringLiteral("--no-splash")});
    const QString id = first.WaitForWindow();
    QVERIFY(!id.isEmpty());
    QTRY_VERIFY(OpenFiles(first.Pid()).contains(firstBase));
    QVERIFY(!OpenFiles(first.Pid()).contains(otherBase));

    // Started in the folder of the base, its name relative to it.
    TProgram second(home.path(), arguments, home.path());
    QVERIFY(second.EndsWithSuccess());
    QTRY_VERIFY_WITH_TIMEOUT(OpenFiles(first.Pid()).contains(otherBase), 10000);
    QVERIFY(!OpenFiles(first.Pid()).contains(firstBase));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), id, 10000);
    QCOMPARE(VisibleWindows(QStringLiteral("ZARO")), QStringList{id});
}

void TestDesktopInstance::killedProgramDoesNotBlockTheNextStart() {
    QTemporaryDir home;
    QVERIFY(CreateBase(home.path()));
    const QString socket = TSingleInstance(home.path()).ServerName();
    {
        TProgram first(home.path(), {QStringLiteral("--no-splash")});
        QVERIFY(!first.WaitForWindow().isEmpty());
        first.Kill();
    }
    // What the killed program left behind.
    QVERIFY(QFileInfo::exists(socket));
    TProgram next(home.path(), {QStringLiteral("--no-splash")});
    const QString id = next.WaitForWindow();
    QVERIFY(!id.isEmpty());
    QVERIFY(next.Running());
    // And it is the one running now: a third start brings it forward.
    TProgram third(home.path(), QStringList());
    QVERIFY(third.EndsWithSuccess());
    QCOMPARE(VisibleWindows(QStringLiteral("ZARO")), QStringList{id});
}

void TestDesktopInstance::autostartSettingWritesAndRemovesTheEntry() {
    TTestHome home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path(QStringLiteral("config"))));
    TChangeEvent::Install();
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString entry = home.Path(QStringLiteral("config/autostart/ru.zaro_organizer.ZARO.desktop"));
    QVERIFY(!QFile::exists(entry));

    bool seen = false;
    OnSettingsDialog([&](TFormSettings& dialog) {
        seen = !dialog.CheckBoxAutostart->isChecked();
        QTest::mouseClick(dialog.CheckBoxAutostart, Qt::LeftButton, {}, QPoint(8, dialog.CheckBoxAutostart->height() / 2));
    });
    window.ActionSettings->trigger();
    QVERIFY(seen);
    QVERIFY(QFile::exists(entry));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() + QStringLiteral(" --home ") +
                           home.Path() + QStringLiteral(" --minimized\n")),
             qPrintable(text));

    seen = false;
    OnSettingsDialog([&](TFormSettings& dialog) {
        seen = dialog.CheckBoxAutostart->isChecked();
        QTest::mouseClick(dialog.CheckBoxAutostart, Qt::LeftButton, {}, QPoint(8, dialog.CheckBoxAutostart->height() / 2));
    });
    window.ActionSettings->trigger();
    QVERIFY(seen);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(home.Prompt.Errors.isEmpty());
    qunsetenv("XDG_CONFIG_HOME");
}

void TestDesktopInstance::startAtLoginShowsOnlyTheTrayIconAndReminds() {
    QTemporaryDir home;
    QProcess demo;
    demo.start(QStringLiteral(ZARO_PROGRAM), {QStringLiteral("--home"), home.path(), QStringLiteral("base"),
                                             QStringLiteral("create"), QStringLiteral("--demo")});
    QVERIFY(demo.waitForFinished(30000) && demo.exitCode() == 0);
    // The entry the settings write for the real program; the desktop runs its Exec line at login.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QString error;
    QVERIFY2(TAutostartEntry::Enable(QStringLiteral(ZARO_PROGRAM), {QStringLiteral("--home"), home.path()}, error),
             qPrintable(error));
    QFile file(TAutostartEntry::FilePath());
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString exec;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Exec="))) exec = line.mid(5);
    QVERIFY(!exec.isEmpty() && !exec.contains(QLatin1Char('\\')) && !exec.contains(QLatin1Char('%')));
    // The demonstration base reminds of today's 10:00 job at 09:45; the clock starts a minute before.
    const QString clock = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 09:44");
    TProgram atLogin(exec + QStringLiteral(" --clock '") + clock + QLatin1Char('\''), true, home.path());

    QTRY_COMPARE_WITH_TIMEOUT(TrayIcons(), 1, 15000);
    // Only the tray icon: the main window does not come up, nor the splash.
    QVERIFY(atLogin.WaitForWindow(QStringLiteral("ZARO"), 2000).isEmpty());
    QVERIFY(atLogin.Running());
    // Nor the announcement of the coming events, which waits until the window is brought up.
    QStringList shown;
    for (const QString& window : VisibleWindows(QStringLiteral(".*"), atLogin.Pid()))
        shown << Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).trimmed();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral(", "))));

    // A second start at login (a second session's autostart) leaves it as it is.
    TProgram again(home.path(), {QStringLiteral("--minimized")});
    QVERIFY(again.EndsWithSuccess());
    QVERIFY(VisibleWindows(QStringLiteral("ZARO"), atLogin.Pid()).isEmpty());

    const QString popUp = atLogin.WaitForWindow(QStringLiteral("Напоминание"), 90000);
    QVERIFY2(!popUp.isEmpty(), "no reminder within the minute");
    QTest::qWait(500);
    QCOMPARE(VisibleWindows(QStringLiteral("Напоминание")), QStringList{popUp});
    QCOMPARE(TrayIcons(), 1);

    // Brought up by a start from the menu, the window makes the announcement it kept.
    TProgram fromMenu(home.path(), QStringList());
    QVERIFY(fromMenu.EndsWithSuccess());
    QVERIFY(!atLogin.WaitForWindow(QStringLiteral("ZARO")).isEmpty());
    QVERIFY(!atLogin.WaitForWindow(QStringLiteral("Ближайшие события")).isEmpty());
}

int main(int argc, char** argv) {
    // Without a display Qt would end the program before any test could skip.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TZaroApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestDesktopInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopinstance.moc"
