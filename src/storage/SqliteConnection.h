#pragma once

#include <QString>
#include <QVariant>

#include "storage/BaseConnection.h"

struct sqlite3;

// An SQLite file as the open base.
class TSqliteConnection : public TBaseConnection {
public:
    TSqliteConnection() = default;
    ~TSqliteConnection() override;
    TSqliteConnection(const TSqliteConnection&) = delete;
    TSqliteConnection& operator=(const TSqliteConnection&) = delete;

    // Opens an existing file; a second program on it waits up to busyTimeoutMs for a write to
    // finish instead of failing. Throws EDatabaseError when the engine refuses.
    void Open(const QString& path, bool readOnly, int busyTimeoutMs);
    void Close() override;
    bool IsOpen() const override { return FDb != nullptr; }
    bool IsServer() const override { return false; }
    sqlite3* Handle() const { return FDb; }

    std::unique_ptr<TBaseStatement> Prepare(const QString& sql, const QVariantList& params) override;
    qint64 LastInsertId() override;
    // The write lock is taken before the first read, so a read-compare-write loses no other update.
    void BeginWrite() override { Exec(QStringLiteral("begin immediate")); }
    QString ChangeMark() override;
    TTableInfo ReadTableInfo(const QString& table) override;
    qint64 KeyCounter(const TTableInfo& table) override;
    void SetKeyCounter(const TTableInfo& table, qint64 value) override;
    bool HasNoTables() override;
    QString OthersChangeMark() override;

private:
    sqlite3* FDb = nullptr;
};
