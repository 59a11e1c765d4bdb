// What a command loads: Qt Core, SQLite and the few libraries its work needs, never the network,
// widget, X or D-Bus libraries, nor a Qt plugin. The dynamic loader names every file it maps.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestCommandLibraries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void commandLoadsNoUnneededLibrary_data();
    void commandLoadsNoUnneededLibrary();

private:
    QTemporaryDir FHome;
    QString FBase;
};

namespace {

struct TRun {
    int ExitCode = -1;
    QStringList Loaded;
};

TRun Run(const QStringList& arguments, bool traceLoading) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A display at hand must not tempt a command either.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (traceLoading) environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZARO_BINARY), arguments);
    process.closeWriteChannel();
    TRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // "file=libQt6Core.so.6 [0];  needed by ..." and "file=/usr/lib/.../plugin.so [0];  dynamically loaded by ..."
    static const QRegularExpression file(QStringLiteral("file=(\\S+)\\s+\\[\\d+\\];\\s+(needed|dynamically loaded) by"));
    const QString trace = QString::fromLocal8Bit(process.readAllStandardError());
    for (auto match = file.globalMatch(trace); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (!run.Loaded.contains(name)) run.Loaded << name;
    }
    return run;
}

}  // namespace

void TestCommandLibraries::initTestCase() {
    QVERIFY(FHome.isValid());
    FBase = FHome.filePath(QStringLiteral("база.zaro"));
    QCOMPARE(Run({QStringLiteral("--home"), FHome.path(), QStringLiteral("--base"), FBase, QStringLiteral("base"), QStringLiteral("create")},
                 false)
                 .ExitCode,
             0);
}

void TestCommandLibraries::commandLoadsNoUnneededLibrary_data() {
    QTest::addColumn<QStringList>("words");
    QTest::newRow("base path") << QStringList{QStringLiteral("base"), QStringLiteral("path")};
    QTest::newRow("day") << QStringList{QStringLiteral("day"), QStringLiteral("2026-12-09"), QStringLiteral("--json")};
    QTest::newRow("jobs") << QStringList{QStringLiteral("jobs"), QStringLiteral("--from"), QStringLiteral("2026-12-01"),
                                         QStringLiteral("--to"), QStringLiteral("2026-12-31"), QStringLiteral("--json")};
    QTest::newRow("tasks") << QStringList{QStringLiteral("tasks"), QStringLiteral("--json")};
}

void TestCommandLibraries::commandLoadsNoUnneededLibrary() {
    QFETCH(QStringList, words);
    const TRun run = Run(QStringList{QStringLiteral("--home"), FHome.path(), QStringLiteral("--base"), FBase} + words, true);
    QCOMPARE(run.ExitCode, 0);
    // The loader's trace is there at all (a system whose loader says nothing proves nothing).
    if (!run.Loaded.contains(QStringLiteral("libQt6Core.so.6"))) QSKIP("the dynamic loader does not trace the files it loads");
    static const QRegularExpression unneeded(
        QStringLiteral("libQt6(Network|Gui|Widgets|DBus|OpenGL|XcbQpa)|libX11|libxcb|libGL|libEGL|libdbus|/plugins/"));
    const QStringList offending = run.Loaded.filter(unneeded);
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestCommandLibraries)
#include "tst_commandlibraries.moc"
