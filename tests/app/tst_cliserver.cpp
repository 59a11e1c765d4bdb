/*
 * Tests the command line on a base kept on a PostgreSQL server, with the server's address standing
 * where a file path would: after --base, as Database in the ini file's Defaults section, and as
 * source or target of base copy. Tests that need a server open one through NEED_SERVER and are
 * skipped, with its reason, when it is not ready; only the silent-port test runs without one. Each
 * command goes through RunCommandLine against a fresh TTestHome, and checks read its exit code,
 * standard output and standard error: 0 for success, 1 for a refused operation and 2 for a
 * malformed call.
 */
#include <QTcpServer>
#include <QtTest>

#include "storage/Schema.h"
#include "support/CliRun.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// The command line on a base on a PostgreSQL server, named by --base as a file is.
class TestCliServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createsAndUsesAServerBase();
    void takesTheServerFromTheIniFile();
    void refusesToCreateInADatabaseThatIsNotEmpty();
    void exitsWhenTheServerWantsAPassword();
    void givesUpOnAServerThatNeverAnswers();
    void refusesABaseOfANewerProgram();
    void leavesCopiesAndCompactionToTheServer();
    void copiesABaseToTheServerAndBack();
};

// Declares the named TPgTestBase in the calling test's scope so later lines can use its address,
// and QSKIP returns from the test function when the server is not ready, so nothing below runs
// without it; it must therefore be used as a statement inside a test body.
#define NEED_SERVER(pg)        \
    TPgTestBase pg;            \
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));

// "base create" and "base path" both print the server address exactly as given, on one line; the
// customer added in between must come back from the server in "customers".
void TestCliServer::createsAndUsesAServerBase() {
    NEED_SERVER(pg);
    TTestHome home;
    const TCliResult created = RunCommandLine(home, {"--base", pg.Address(), "base", "create"});
    QVERIFY2(created.Code == 0, qPrintable(created.Err));
    QCOMPARE(created.Out, pg.Address() + QLatin1Char('\n'));
    // A Cyrillic name checks that non-ASCII text survives the trip to the server and back into the
    // printed list.
    const TCliResult added = RunCommandLine(home, {"--base", pg.Address(), "customer", "add", "--name", "Ёлкин и сыновья"});
    QVERIFY2(added.Code == 0, qPrintable(added.Err));
    const TCliResult listed = RunCommandLine(home, {"--base", pg.Address(), "customers"});
    QVERIFY2(listed.Code == 0, qPrintable(listed.Err));
    QVERIFY2(listed.Out.contains(QStringLiteral("Ёлкин и сыновья")), qPrintable(listed.Out));
    const TCliResult path = RunCommandLine(home, {"--base", pg.Address(), "base", "path"});
    QCOMPARE(path.Out, pg.Address() + QLatin1Char('\n'));
}

void TestCliServer::takesTheServerFromTheIniFile() {
    NEED_SERVER(pg);
    TTestHome home;
    // Two hosts (the first one refusing) and settings after "?": libpq takes the first that answers.
    QUrl url(pg.Address());
    const QString address = QStringLiteral("postgresql://%1@127.0.0.1:1,%2:%3%4?connect_timeout=5&application_name=zaro")
                                .arg(url.userName(), url.host())
                                .arg(url.port())
                                .arg(url.path());
    QFile ini(home.Path(QStringLiteral("ZARO.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Defaults]\nDatabase=%1\n").arg(address).toUtf8());
    ini.close();
    // No --base here, so the command can find its base only through the ini file written above.
    const TCliResult created = RunCommandLine(home, {"base", "create"});
    QVERIFY2(created.Code == 0, qPrintable(created.Err));
    QCOMPARE(RunCommandLine(home, {"customer", "add", "--name", "Из настроек"}).Code, 0);
    // Reading back through the plain address proves that the ini address reached the same
    // database.
    QVERIFY(RunCommandLine(home, {"--base", pg.Address(), "customers"}).Out.contains(QStringLiteral("Из настроек")));
    // "base path" repeats the ini text verbatim, with the second host and the query settings
    // included.
    QCOMPARE(RunCommandLine(home, {"base", "path"}).Out, address + QLatin1Char('\n'));
}

void TestCliServer::refusesToCreateInADatabaseThatIsNotEmpty() {
    NEED_SERVER(pg);
    TTestHome home;
    QCOMPARE(RunCommandLine(home, {"--base", pg.Address(), "base", "create"}).Code, 0);
    const TCliResult again = RunCommandLine(home, {"--base", pg.Address(), "base", "create"});
    // The second create finds the first one's tables and exits with 1; both fragments of the
    // message must be present.
    QCOMPARE(again.Code, 1);
    QVERIFY2(again.Err.contains(QStringLiteral("База на сервере не создана")) && again.Err.contains(QStringLiteral("не пуста")),
             qPrintable(again.Err));
}

void TestCliServer::exitsWhenTheServerWantsAPassword() {
    NEED_SERVER(pg);
    TTestHome home;
    QCOMPARE(RunCommandLine(home, {"--base", pg.Address(), "base", "create"}).Code, 0);
    QUrl url(pg.Address());
    // The login from PasswordLogin needs a password. With PGPASSFILE aimed at a file the test
    // never creates and PGPASSWORD unset, libpq has no password to send, so the command must exit
    // with 1, explain why, and print nothing on standard output.
    url.setUserName(pg.PasswordLogin());
    qputenv("PGPASSFILE", QFile::encodeName(home.Path(QStringLiteral("no-pgpass"))));
    qunsetenv("PGPASSWORD");
    const TCliResult refused = RunCommandLine(home, {"--base", url.toString(), "customers"});
    // Unset right after the run so the remaining tests in this process do not inherit the empty
    // password file.
    qunsetenv("PGPASSFILE");
    QCOMPARE(refused.Code, 1);
    QVERIFY2(refused.Err.contains(QStringLiteral("Сервер базы просит пароль, а его нет")), qPrintable(refused.Err));
    QVERIFY(refused.Out.isEmpty());
}

// A port that takes the connection and then says nothing, as a hung server or a firewall that
// swallows packets does; the command must not wait for it forever.
void TestCliServer::givesUpOnAServerThatNeverAnswers() {
    // The listener accepts connections into its queue, but the test never reads or writes on them,
    // so the client's startup message goes unanswered.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // With PGCONNECT_TIMEOUT gone and no connect_timeout in the address, the environment sets no
    // limit; the command must still end with exit code 1 and the no-connection message.
    qunsetenv("PGCONNECT_TIMEOUT");
    TTestHome home;
    const QString address = QStringLiteral("postgresql://zaro@127.0.0.1:%1/zaro").arg(silent.serverPort());
    const TCliResult refused = RunCommandLine(home, {"--base", address, "customers"});
    QCOMPARE(refused.Code, 1);
    QVERIFY2(refused.Err.contains(QStringLiteral("Нет связи с сервером базы")), qPrintable(refused.Err));
}

void TestCliServer::refusesABaseOfANewerProgram() {
    NEED_SERVER(pg);
    TTestHome home;
    QCOMPARE(RunCommandLine(home, {"--base", pg.Address(), "base", "create"}).Code, 0);
    // Raises both version rows of Config straight through SQL, behind the program's back, so the
    // next command meets a base it must refuse while quoting the version it requires.
    QVERIFY(pg.Exec(QStringLiteral("update Config set NameString='9.0.0' where codestring in ('verbase', 'minverprog')")));
    const TCliResult refused = RunCommandLine(home, {"--base", pg.Address(), "customers"});
    QCOMPARE(refused.Code, 1);
    QVERIFY2(refused.Err.contains(QStringLiteral("требуется более новая версия программы (9.0.0)")), qPrintable(refused.Err));
}

void TestCliServer::leavesCopiesAndCompactionToTheServer() {
    NEED_SERVER(pg);
    TTestHome home;
    QCOMPARE(RunCommandLine(home, {"--base", pg.Address(), "base", "create"}).Code, 0);
    // A server base has no backup of its own: the command exits with 1 and names pg_dump in its
    // message.
    const TCliResult backup = RunCommandLine(home, {"--base", pg.Address(), "base", "backup"});
    QCOMPARE(backup.Code, 1);
    QVERIFY2(backup.Err.contains(QStringLiteral("pg_dump")), qPrintable(backup.Err));
    // Compaction is checked on the data module directly: CompactOpenBase reports failure, the
    // connection stays open, and the text shown through the test home's Prompt refers the user to
    // the server.
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(pg.Address()));
    QVERIFY(!data.CompactOpenBase());
    QVERIFY(data.IsConnected());
    QVERIFY2(home.Prompt.Messages.join('\n').contains(QStringLiteral("сам сервер PostgreSQL")),
             qPrintable(home.Prompt.Messages.join('\n')));
}

void TestCliServer::copiesABaseToTheServerAndBack() {
    NEED_SERVER(pg);
    TTestHome home;
    QCOMPARE(RunCommandLine(home, {"--base", home.Path("file.zaro"), "base", "create", "--demo"}).Code, 0);
    // "base copy" takes a source and then a target; its output starts with the record count and
    // ends with the target address.
    const TCliResult there = RunCommandLine(home, {"base", "copy", home.Path("file.zaro"), pg.Address()});
    QVERIFY2(there.Code == 0, qPrintable(there.Err));
    QVERIFY2(there.Out.startsWith(QStringLiteral("Скопировано записей: ")) && there.Out.endsWith(pg.Address() + '\n'),
             qPrintable(there.Out));
    const TCliResult back = RunCommandLine(home, {"base", "copy", pg.Address(), home.Path("back.zaro")});
    QVERIFY2(back.Code == 0, qPrintable(back.Err));
    // section(' ', 0, 2) keeps the first three space-separated words, e.g. "Скопировано записей:
    // 120", so both directions must report the same number of records.
    QCOMPARE(back.Out.section(' ', 0, 2), there.Out.section(' ', 0, 2));
    // The same base three times over lists the same customers.
    const QString customers = RunCommandLine(home, {"--base", home.Path("file.zaro"), "customers"}).Out;
    QVERIFY(!customers.isEmpty());
    QCOMPARE(RunCommandLine(home, {"--base", pg.Address(), "customers"}).Out, customers);
    QCOMPARE(RunCommandLine(home, {"--base", home.Path("back.zaro"), "customers"}).Out, customers);
    // A second copy finds its target full.
    const TCliResult again = RunCommandLine(home, {"base", "copy", home.Path("file.zaro"), pg.Address()});
    QCOMPARE(again.Code, 1);
    QVERIFY2(again.Err.startsWith(QStringLiteral("База не скопирована: База, в которую копируют, не пуста")), qPrintable(again.Err));
    // A copy with only a source is a malformed call and exits with 2.
    QCOMPARE(RunCommandLine(home, {"base", "copy", home.Path("file.zaro")}).Code, 2);
    // An old base goes to a file first; nothing is written to the server.
    const TCliResult imported = RunCommandLine(home, {"base", "import", home.Path("old.mdb"), pg.Address()});
    QCOMPARE(imported.Code, 1);
    // The refusal points to zaro base copy as the way to reach the server.
    QVERIFY2(imported.Err.contains(QStringLiteral("zaro base copy")), qPrintable(imported.Err));
}

QTEST_GUILESS_MAIN(TestCliServer)
#include "tst_cliserver.moc"
