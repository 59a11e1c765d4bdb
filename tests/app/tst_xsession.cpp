/*
 * Starts the private X session from scripts/xsession.sh under an empty temporary home and checks
 * that it leaves nothing behind. bash sources the script, starts the session, prints its
 * session_log folder and confirms through a root-window property that a window manager is up. The
 * test then asserts that the printed folder no longer exists and that the home is still empty.
 */
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The private X session of the desktop tests and the screenshots (scripts/xsession.sh) keeps
// everything its programs write in its own temporary folder and removes it at the end.
class TestXSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionLeavesNothingInTheHome();
};

void TestXSession::sessionLeavesNothingInTheHome() {
    for (const char* program : {"Xvfb", "openbox", "trayer", "xdpyinfo", "xprop", "xwininfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(program)));
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // Without these variables the session's programs fall back to folders under HOME, so anything
    // they write lands in the temporary home that is checked below.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "bash" fills $0, so $1 is the script path; a session that cannot start exits 77.
    session.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral("source \"$1\" && start_x_session || exit 77; echo \"$session_log\"; "
                                  "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"),
                   QStringLiteral("bash"), QStringLiteral(ZARO_SCRIPTS "/xsession.sh")});
    QVERIFY(session.waitForFinished(120000));
    // Exit code 77 means no session could start here, so the test skips instead of failing.
    if (session.exitCode() == 77) QSKIP("no X session could be started here");
    QCOMPARE(session.exitCode(), 0);
    const QString folder = QString::fromLocal8Bit(session.readAllStandardOutput()).trimmed();
    QVERIFY(!folder.isEmpty());
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    // Hidden is included so that dot files and dot folders count as leftovers too.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestXSession)
#include "tst_xsession.moc"
