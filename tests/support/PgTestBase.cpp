/*
 * Gives each test its own PostgreSQL database on the server whose address is in ZARO_TEST_PG, and
 * drops it on destruction. If the variable is unset or the server refuses the new database,
 * FSkipReason explains why and FName stays empty, so the destructor drops nothing. Exec,
 * PasswordLogin and AddTestFunctions run statements on the test database through RunOn, which
 * opens a fresh connection for each call.
 */
#include "support/PgTestBase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtTest>

#include "storage/PgAddress.h"

namespace {

// Runs one statement on the base at address; the error text is empty on success.
QString RunOn(const QString& address, const QString& sql) {
    // Each call registers a new connection name, so repeated or concurrent calls never reuse one
    // still registered.
    static QAtomicInt connections;
    const QString name = QStringLiteral("zaro-test-pg-%1").arg(connections.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        ApplyPgAddress(database, address);
        if (!database.open()) {
            error = database.lastError().text();
        } else {
            QSqlQuery query(database);
            if (!query.exec(sql)) error = query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error.trimmed();
}

}  // namespace

TPgTestBase::TPgTestBase() {
    FServer = qEnvironmentVariable("ZARO_TEST_PG");
    if (FServer.isEmpty()) {
        FSkipReason = QStringLiteral("ZARO_TEST_PG is not set: no PostgreSQL server for this test");
        return;
    }
    static QAtomicInt counter;
    // The process id and a per-process counter keep names apart across parallel test processes and
    // several bases in one process.
    FName = QStringLiteral("zaro_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    // Copying template0 is what lets PostgreSQL create the base with UTF8 whatever encoding
    // template1 has.
    const QString error = RunOn(FServer, QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(FName));
    if (!error.isEmpty()) {
        FSkipReason = QStringLiteral("the PostgreSQL server of ZARO_TEST_PG refused a new database: ") + error;
        FName.clear();
        return;
    }
    QUrl url(FServer);
    // Only the path of the server address is replaced, keeping host, user and other parts.
    url.setPath(QLatin1Char('/') + FName);
    FAddress = url.toString();
}

TPgTestBase::~TPgTestBase() {
    if (FName.isEmpty()) return;
    // "with (force)" drops the base even while connections to it are open; a failure only warns.
    const QString error = RunOn(FServer, QStringLiteral("drop database if exists %1 with (force)").arg(FName));
    if (!error.isEmpty()) qWarning("Test database %s not dropped: %s", qPrintable(FName), qPrintable(error));
}

// Roles belong to the whole server and outlive the test base, so the role is created only when
// absent. The grants cover only the tables and sequences existing at the time, so this must run
// after the schema is built.
QString TPgTestBase::PasswordLogin() const {
    const QString login = QStringLiteral("zaro_password");
    Exec(QStringLiteral("do $$ begin if not exists (select from pg_roles where rolname='%1') then "
                        "create role %1 login password 'secret'; end if; end $$").arg(login));
    Exec(QStringLiteral("grant select, insert, update, delete on all tables in schema public to ") + login);
    Exec(QStringLiteral("grant usage on all sequences in schema public to ") + login);
    return login;
}

bool TPgTestBase::Exec(const QString& sql) const {
    const QString error = RunOn(FAddress, sql);
    if (!error.isEmpty()) qWarning("%s: %s", qPrintable(sql), qPrintable(error));
    return error.isEmpty();
}

// group_concat skips null values and joins the rest with the separator, "," by default.
// total_changes counts changed rows in a session setting through an after-row trigger on each
// public table existing at the call, so the tables must already exist.
bool TPgTestBase::AddTestFunctions() const {
    return Exec(QStringLiteral(
        "create function zaro_test_concat(joined text, value anyelement, separator text) returns text "
        "language sql immutable as $$ select case when value is null then joined when joined is null then "
        "value::text else joined || separator || value::text end $$; "
        "create function zaro_test_concat(joined text, value anyelement) returns text language sql immutable as "
        "$$ select zaro_test_concat(joined, value, ',') $$; "
        "create aggregate group_concat(anyelement) (sfunc = zaro_test_concat, stype = text); "
        "create aggregate group_concat(anyelement, text) (sfunc = zaro_test_concat, stype = text); "
        // Counted in a setting of the session, as SQLite counts a connection's changes; a sequence would
        // move the key that lastval() tells of the row just inserted.
        "create function total_changes() returns bigint language sql as "
        "$$ select coalesce(nullif(current_setting('zaro_test.changes', true), ''), '0')::bigint $$; "
        "create function zaro_test_count_change() returns trigger language plpgsql as "
        "$$ begin perform set_config('zaro_test.changes', (total_changes() + 1)::text, false); return null; end $$; "
        "do $$ declare t record; begin for t in select tablename from pg_tables where schemaname = 'public' loop "
        "execute format('create trigger zaro_test_changes after insert or update or delete on %I for each row "
        "execute function zaro_test_count_change()', t.tablename); end loop; end $$"));
}
