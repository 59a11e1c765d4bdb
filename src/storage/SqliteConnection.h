#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

// The one open SQLite file behind the data module: what the rest of the program asks of the
// engine (open, run a statement, read one value, the last new row's key) and nothing more.
class TSqliteConnection {
public:
    TSqliteConnection() = default;
    ~TSqliteConnection();
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    // Opens an existing file; a second program on it waits up to busyTimeoutMs for a write to
    // finish instead of failing. Throws EDatabaseError when the engine refuses.
    void Open(const QString& path, bool readOnly, int busyTimeoutMs);
    void Close();
    bool IsOpen() const { return FDb != nullptr; }
    sqlite3* Handle() const { return FDb; }

    // Runs a statement and returns the number of rows it changed.
    int Exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid value when there is no row.
    QVariant Value(const QString& sql, const QVariantList& params = {});
    qint64 LastInsertId() const;

private:
    sqlite3* FDb = nullptr;
};
