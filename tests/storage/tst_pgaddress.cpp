/*
 * Each data row adds a QPSQL connection named "address", applies one address with ApplyPgAddress,
 * compares every setting, and then removes the connection so the next row can add it again under
 * the same name. The rows cover single-host and multi-host URIs, socket folders given as a query
 * or a percent-encoded host, bracketed IPv6, quoting inside option values, a service, and plain
 * key=value text. A separate test sets PGCONNECT_TIMEOUT and checks that no connect_timeout is
 * added.
 */
#include <QSqlDatabase>
#include <QtTest>

#include "storage/PgAddress.h"

// How a server base's address reaches Qt's PostgreSQL driver: the parts of a URI go to the
// driver's own settings, the rest to its connect options, key=value settings as they stand. A
// server that never answers is given up on after 10 s unless the address, a service or the
// environment sets a limit of its own.
class TestPgAddress : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // With the variable cleared, the expected options can count on the added connect_timeout=10.
    void initTestCase() { qunsetenv("PGCONNECT_TIMEOUT"); }
    void splitsTheAddress_data();
    void splitsTheAddress();
    void environmentSetsItsOwnTimeout();
};

void TestPgAddress::splitsTheAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("options");
    QTest::newRow("uri") << QStringLiteral(
                                "postgresql://anna@db.example:5433/zaro?sslmode=verify-full")
                         << QStringLiteral("db.example") << 5433 << QStringLiteral("zaro")
                         << QStringLiteral("anna") << QStringLiteral("sslmode='verify-full' connect_timeout=10");
    // With several hosts, hostName takes the list and the port stays -1; the ports go to the
    // options in host order.
    QTest::newRow("two hosts")
        << QStringLiteral(
               "postgres://anna@h1:1,h2:5432/zaro?connect_timeout=5&application_name=zaro")
        << QStringLiteral("h1,h2") << -1 << QStringLiteral("zaro") << QStringLiteral("anna")
        << QStringLiteral("connect_timeout='5' application_name='zaro' port='1,5432'");
    // The host query value is decoded and becomes a quoted option, so hostName stays empty.
    QTest::newRow("socket folder")
        << QStringLiteral("postgresql://postgres@/zaro?host=/tmp/pg%20socket&port=5999")
        << QString() << -1 << QStringLiteral("zaro") << QStringLiteral("postgres")
        << QStringLiteral("host='/tmp/pg socket' port='5999' connect_timeout=10");
    // A percent-encoded host is decoded into the socket folder path.
    QTest::newRow("encoded host") << QStringLiteral("postgresql://%2Fvar%2Frun%2Fpostgresql/zaro")
                                  << QStringLiteral("/var/run/postgresql") << -1
                                  << QStringLiteral("zaro") << QString() << QStringLiteral("connect_timeout=10");
    // The brackets around an IPv6 host are removed.
    QTest::newRow("ipv6") << QStringLiteral("postgresql://[::1]:5432/zaro") << QStringLiteral("::1")
                          << 5432 << QStringLiteral("zaro") << QString() << QStringLiteral("connect_timeout=10");
    // A quote inside a value is escaped with a backslash within the single-quoted option.
    QTest::newRow("quote in a value")
        << QStringLiteral("postgresql://h/zaro?application_name=o%27hara") << QStringLiteral("h")
        << -1 << QStringLiteral("zaro") << QString()
        << QStringLiteral("application_name='o\\'hara' connect_timeout=10");
    // Surrounding spaces are trimmed, and a service gets no added timeout.
    QTest::newRow("service") << QStringLiteral(" service=zaro ") << QString() << -1 << QString()
                             << QString() << QStringLiteral("service=zaro");
    QTest::newRow("settings") << QStringLiteral("host=db.example port=5433 dbname=zaro")
                              << QString() << -1 << QString() << QString()
                              << QStringLiteral("host=db.example port=5433 dbname=zaro connect_timeout=10");
}

void TestPgAddress::splitsTheAddress() {
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, base);
    QFETCH(QString, user);
    QFETCH(QString, options);
    {
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("address"));
        ApplyPgAddress(database, address);
        QCOMPARE(database.hostName(), host);
        QCOMPARE(database.port(), port);
        QCOMPARE(database.databaseName(), base);
        QCOMPARE(database.userName(), user);
        // No row carries a password, so none may appear.
        QCOMPARE(database.password(), QString());
        QCOMPARE(database.connectOptions(), options);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("address"));
}

void TestPgAddress::environmentSetsItsOwnTimeout() {
    qputenv("PGCONNECT_TIMEOUT", "60");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("address"));
        ApplyPgAddress(database, QStringLiteral("postgresql://h/zaro"));
        // When the environment sets a timeout, nothing at all is added to the options.
        QCOMPARE(database.connectOptions(), QString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("address"));
    qunsetenv("PGCONNECT_TIMEOUT");
}

QTEST_GUILESS_MAIN(TestPgAddress)
#include "tst_pgaddress.moc"
