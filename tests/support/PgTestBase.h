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
    // Runs a statement on the new database as the server's superuser; false and a warning on error.
    bool Exec(const QString& sql) const;

private:
    QString FServer;
    QString FName;
    QString FAddress;
    QString FSkipReason;
};
