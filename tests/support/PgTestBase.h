#pragma once

#include <QString>

// An empty database of its own on the test command's PostgreSQL server, dropped at the end. When
// there is no server (ZARO_TEST_PG unset, the server down), Address() is empty and SkipReason()
// says why, for QSKIP.
class TPgTestBase {
public:
    TPgTestBase();
    ~TPgTestBase();
    TPgTestBase(const TPgTestBase&) = delete;
    TPgTestBase& operator=(const TPgTestBase&) = delete;

    bool IsReady() const { return !FAddress.isEmpty(); }
    const QString& Address() const { return FAddress; }
    const QString& SkipReason() const { return FSkipReason; }
    // The login the test server asks a password of (its password is "secret"), made when missing,
    // with the data rights of a daily user on this database; returns its name.
    QString PasswordLogin() const;
    // Gives the base the two functions of SQLite that tests read it with: group_concat, and
    // total_changes (the rows this connection wrote, counted by triggers on every table).
    // Call it once the base's tables are made.
    bool AddTestFunctions() const;
    // Runs a statement on the new database as the server's superuser; false and a warning on error.
    bool Exec(const QString& sql) const;

private:
    QString FServer;
    QString FName;
    QString FAddress;
    QString FSkipReason;
};
