// What starts the window rather than a command, and which base a window start names: a file
// manager passes the base as the one word, the user may give --base; relative names are taken
// from the folder the start was made in.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/cli/CommandLine.h"

class TestWindowStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowOrCommand_data();
    void windowOrCommand();
    void namedBase_data();
    void namedBase();
};

void TestWindowStart::windowOrCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("command");
    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("minimised") << QStringList{"--minimized"} << false;
    QTest::newRow("--base") << QStringList{"--base", "x.zaro", "--no-splash"} << false;
    QTest::newRow("a base by its name") << QStringList{"/home/u/Планы.zaro"} << false;
    QTest::newRow("a base's name in capitals") << QStringList{"ПЛАНЫ.ZARO"} << false;
    // The temporary folder is made the current one below, so the relative word "existing" names a
    // real file and counts as a window start.
    QTest::newRow("an existing file") << QStringList{"existing"} << false;
    QTest::newRow("a command") << QStringList{"day"} << true;
    // A word that is not a command and not a file still counts as a command, not as a window
    // start.
    QTest::newRow("an unknown word") << QStringList{"dya"} << true;
    // A base name followed by more words is no longer a window start.
    QTest::newRow("a base and more words") << QStringList{"a.zaro", "b.zaro"} << true;
    QTest::newRow("help") << QStringList{"--help"} << true;
}

void TestWindowStart::windowOrCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, command);
    QTemporaryDir folder;
    QFile existing(folder.filePath(QStringLiteral("existing")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const bool isCommand = TCommandLine::IsCommand(arguments);
    // The current folder is restored before the comparison, so a failing row does not leave the
    // process in the temporary folder.
    QDir::setCurrent(current);
    QCOMPARE(isCommand, command);
}

void TestWindowStart::namedBase_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("base");
    QTest::newRow("none") << QStringList{"--no-splash"} << QString();
    // Relative names are resolved against the folder passed in, "/srv/u": b.zaro becomes
    // /srv/u/b.zaro.
    QTest::newRow("--base relative") << QStringList{"--base", "b.zaro"} << QStringLiteral("/srv/u/b.zaro");
    QTest::newRow("--base absolute") << QStringList{"--base", "/data/b.zaro"} << QStringLiteral("/data/b.zaro");
    // "../" climbs out of /srv/u, so the single word becomes /srv/Планы.zaro, and --minimized does
    // not disturb it.
    QTest::newRow("the one word") << QStringList{"../Планы.zaro", "--minimized"} << QStringLiteral("/srv/Планы.zaro");
    // When both are given, --base wins over the single word.
    QTest::newRow("--base before the word") << QStringList{"--base", "b.zaro", "c.zaro"} << QStringLiteral("/srv/u/b.zaro");
}

void TestWindowStart::namedBase() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, base);
    TCliArguments parsed;
    QVERIFY(parsed.Parse(arguments));
    QCOMPARE(TCommandLine::WindowBase(parsed, QStringLiteral("/srv/u")), base);
}

QTEST_GUILESS_MAIN(TestWindowStart)
#include "tst_windowstart.moc"
