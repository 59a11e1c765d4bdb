// The program as the desktop's menu entry starts it: with a base file as its only argument (as a
// file manager passes one), and with the window class the entry names, so that the launcher
// groups the window under the entry. Needs a real X display; without one it skips unless
// ZARO_DESKTOP_TESTS asks for it.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The files a process holds open.
QStringList OpenFiles(qint64 pid) {
    QStringList files;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        files << QFileInfo(fds.filePath(fd)).symLinkTarget();
    return files;
}

}  // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void baseFromTheFileManagerOpensInAWindowOfTheEntrysClass();
};

void TestDesktopEntry::initTestCase() {
    const bool required = qEnvironmentVariableIsSet("ZARO_DESKTOP_TESTS");
    const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!display && !required) QSKIP("no X display (set DISPLAY, or run scripts/test.sh)");
    QVERIFY2(display, "the desktop tests need an X display");
}

void TestDesktopEntry::baseFromTheFileManagerOpensInAWindowOfTheEntrysClass() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString folder = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(folder));
    const QString base = folder + QStringLiteral("/Планы.zaro");
    QProcess create;
    create.start(QStringLiteral(ZARO_PROGRAM), {"--home", home, "--base", base, "base", "create", "--demo"});
    QVERIFY(create.waitForFinished(30000));
    QCOMPARE(create.exitCode(), 0);

    // As the entry's Exec line runs it: the file's name as the one argument, here a relative one.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("ZARO_HOME"), home);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZARO_PROGRAM), {"--no-splash", "Планы.zaro"});
    QString window;
    QDeadlineTimer deadline(15000);
    while (window.isEmpty() && !deadline.hasExpired() && program.state() != QProcess::NotRunning) {
        window = Run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(program.processId()),
                                                 "--name", "^ZARO$"})
                     .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty()) QTest::qWait(200);
    }
    QVERIFY2(!window.isEmpty(), "the window did not show");
    // The window has the base open that it was given.
    QDeadlineTimer opened(10000);
    while (!OpenFiles(program.processId()).contains(base) && !opened.hasExpired()) QTest::qWait(100);
    const QStringList files = OpenFiles(program.processId());
    const QString windowClass = Run(QStringLiteral("xprop"), {"-id", window, "WM_CLASS"});
    program.kill();
    program.waitForFinished();
    QVERIFY2(files.contains(base), qPrintable(files.join(QLatin1Char(' '))));

    const QSettings entry(QStringLiteral(ZARO_DESKTOP_ENTRY), QSettings::IniFormat);
    const QString wanted = entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
    QVERIFY(!wanted.isEmpty());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\"")).match(windowClass);
    QVERIFY2(match.hasMatch(), qPrintable(windowClass));
    QCOMPARE(match.captured(2), wanted);
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
