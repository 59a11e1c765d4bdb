/*
 * Runs the built command-line and window programs as child processes, with HOME and the XDG config
 * and data folders pointed into a temporary directory, then checks their exit codes, their error
 * output and the settings file they leave there. Each test makes its own temporary folder through
 * FreshEnvironment, so no run sees another's files. Run collects the code and output after waiting
 * up to a minute. The window and concurrency tests drive QProcess directly because they must poll
 * or overlap. VerifyDefaultIni holds the values every freshly written settings file is compared
 * against.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The real programs on a fresh machine: without a display they say so in Russian instead of
// aborting in Qt, and the first start and `base create` leave the settings file ZARO.ini.
class TestFirstStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutDisplayTheWindowIsRefusedInRussian_data();
    void withoutDisplayTheWindowIsRefusedInRussian();
    void windowFirstStartWritesTheIni();
    void baseCreateWritesTheIni();
    void baseCreateKeepsAnExistingIni();
    void twoProgramsAtOnceWriteOneIni();
};

namespace {

// Outcome of one child run; Code stays -1 and Crashed is set when the run timed out, so a hang
// fails the exit-code checks instead of passing as code 0.
struct TRun {
    int Code = -1;
    bool Crashed = false;
    QString Out;
    QString Err;
};

// A folder for the program and the user's store, nothing outside it.
QProcessEnvironment FreshEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    // The variable is dropped so a value in the test's own environment cannot send the program to
    // a folder other than the temporary one.
    environment.remove(QStringLiteral("ZARO_HOME"));
    return environment;
}

TRun Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Closing stdin at once means a program that reads input sees end of file rather than blocking
    // until the 60-second timeout.
    process.closeWriteChannel();
    TRun run;
    // On timeout the process is killed and reaped, and the result is marked crashed with no output
    // read, so the caller's checks fail instead of hanging.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.Crashed = true;
        return run;
    }
    // Crashed tells a death by signal apart from a plain nonzero exit code.
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Code = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The defaults a new ZARO.ini carries.
void VerifyDefaultIni(const QString& path) {
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // Values are read back through QSettings rather than compared as text, so key order and
    // formatting in the file do not matter.
    QSettings ini(path, QSettings::IniFormat);
    // The C++ literal holds one backslash, so the stored value must be the folder and the base
    // name joined by a single backslash.
    QCOMPARE(ini.value(QStringLiteral("Defaults/Database")).toString(), QStringLiteral("data\\qel"));
    QCOMPARE(ini.value(QStringLiteral("Defaults/DefaultTimeStart")).toString(), QStringLiteral("08:00:00"));
    QCOMPARE(ini.value(QStringLiteral("Defaults/DefaultTimeEnd")).toString(), QStringLiteral("17:00:00"));
    QCOMPARE(ini.value(QStringLiteral("Defaults/ScaleCalendarInHour")).toString(), QStringLiteral("8"));
    QCOMPARE(ini.value(QStringLiteral("Defaults/NotifyNewVer")).toString(), QStringLiteral("1"));
    // The address the test run empties is written as the program's own default.
    QCOMPARE(ini.value(QStringLiteral("Defaults/NewVersionUrl")).toString(),
             QStringLiteral("https://zaro-organizer.ru/files/zarover.txt"));
}

}  // namespace

// The rows cover both programs with no platform requested and with xcb, wayland or a semicolon
// list of both, so the refusal must come before Qt tries to load any of these platform plugins.
void TestFirstStart::withoutDisplayTheWindowIsRefusedInRussian_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("platform");
    QTest::newRow("zaro") << ZARO_BINARY << QString();
    QTest::newRow("zaro-gui") << ZARO_GUI << QString();
    QTest::newRow("zaro, X11 asked for") << ZARO_BINARY << "xcb";
    QTest::newRow("zaro-gui, Wayland asked for") << ZARO_GUI << "wayland";
    QTest::newRow("zaro-gui, either asked for") << ZARO_GUI << "wayland;xcb";
}

void TestFirstStart::withoutDisplayTheWindowIsRefusedInRussian() {
    QFETCH(QString, program);
    QFETCH(QString, platform);
    QTemporaryDir home;
    QProcessEnvironment environment = FreshEnvironment(home.path());
    // Removing both display variables is what makes every row a machine without a graphical
    // session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An empty platform column removes the variable entirely, so the program chooses its platform
    // by itself.
    if (platform.isEmpty())
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const TRun run = Run(program, {QStringLiteral("--home"), home.path()}, environment);
    QVERIFY(!run.Crashed);
    QCOMPARE(run.Code, 1);
    QVERIFY2(run.Err.contains(QStringLiteral("графический сеанс")), qPrintable(run.Err));
    QVERIFY2(run.Err.contains(QStringLiteral("zaro --help")), qPrintable(run.Err));
    // The word plugin in the error text would mean Qt's own platform failure reached the user
    // instead of the program's message.
    QVERIFY2(!run.Err.contains(QStringLiteral("plugin")), qPrintable(run.Err));
    QCOMPARE(run.Out, QString());
    // Nothing was started, so nothing was written.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestFirstStart::windowFirstStartWritesTheIni() {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("zaro"));
    QProcessEnvironment environment = FreshEnvironment(home.path());
    // The offscreen platform lets the window program start without a display, so it gets far
    // enough to write its settings.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess window;
    window.setProcessEnvironment(environment);
    // Errors go straight to the test's stderr, because the window is killed later and nothing is
    // read from it.
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QStringLiteral(ZARO_GUI), {QStringLiteral("--home"), folder, QStringLiteral("--no-splash")});
    QVERIFY(window.waitForStarted());
    const QString ini = QDir(folder).filePath(QStringLiteral("ZARO.ini"));
    // The window stays open (here asking about the missing base); the file comes before it.
    const bool written = QTest::qWaitFor([&] { return QFile::exists(ini) || window.state() == QProcess::NotRunning; },
                                         60000);
    // The window is killed before any check, because a failing QVERIFY returns from the slot and
    // would leave it running.
    window.kill();
    window.waitForFinished();
    QVERIFY(written);
    VerifyDefaultIni(ini);
}

void TestFirstStart::baseCreateWritesTheIni() {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("zaro"));
    const TRun run = Run(QStringLiteral(ZARO_BINARY), {QStringLiteral("--home"), folder, QStringLiteral("base"),
                                                       QStringLiteral("create")},
                         FreshEnvironment(home.path()));
    QCOMPARE(run.Code, 0);
    QCOMPARE(run.Err, QString());
    VerifyDefaultIni(QDir(folder).filePath(QStringLiteral("ZARO.ini")));
}

void TestFirstStart::baseCreateKeepsAnExistingIni() {
    QTemporaryDir home;
    // A settings file is written by hand before the run, with a non-default Database path and only
    // two keys, so any rewrite would change its bytes.
    QFile own(home.filePath(QStringLiteral("ZARO.ini")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    const QByteArray text = "; мой файл\n[Defaults]\nDatabase=data\\\\моя\nScaleCalendarInHour=4\n";
    own.write(text);
    own.close();
    const TRun run = Run(QStringLiteral(ZARO_BINARY),
                         {QStringLiteral("--home"), home.path(), QStringLiteral("base"), QStringLiteral("create")},
                         FreshEnvironment(home.path()));
    QCOMPARE(run.Code, 0);
    // The base appears under data with the name from the hand-written Database entry, which shows
    // that the existing file was read and not replaced.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("data/моя.zaro"))));
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), text);
    // The pattern also matches files that start with the settings file's name, such as temporary
    // or backup copies; only the file itself may remain.
    QCOMPARE(QDir(home.path()).entryList({QStringLiteral("ZARO.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("ZARO.ini")});
}

// Two programs making their bases in one fresh folder at once: one whole ZARO.ini, nothing else.
void TestFirstStart::twoProgramsAtOnceWriteOneIni() {
    // Five rounds, each in a new folder, give the race between the two programs several chances to
    // show.
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir home;
        const QProcessEnvironment environment = FreshEnvironment(home.path());
        // Both children start before either is waited on, so their first starts overlap in one
        // home folder; each has its own base path, so only the settings file is shared.
        QProcess programs[2];
        for (int i = 0; i < 2; ++i) {
            programs[i].setProcessEnvironment(environment);
            programs[i].start(QStringLiteral(ZARO_BINARY),
                              {QStringLiteral("--home"), home.path(), QStringLiteral("--base"),
                               home.filePath(QStringLiteral("база%1.zaro").arg(i)), QStringLiteral("base"),
                               QStringLiteral("create")});
        }
        for (QProcess& program : programs) {
            // Each program must end within a minute with code 0 and an empty stderr.
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(program.readAllStandardError(), QByteArray());
        }
        VerifyDefaultIni(home.filePath(QStringLiteral("ZARO.ini")));
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral("ZARO.ini*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ZARO.ini")});
    }
}

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_firststart.moc"
