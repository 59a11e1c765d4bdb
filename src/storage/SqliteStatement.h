#pragma once

#include "storage/BaseStatement.h"

struct sqlite3;
struct sqlite3_stmt;

// One statement run straight on the connection's SQLite handle: rows are read column by column
// into values once, without the driver's own row cache.
class TSqliteStatement : public TBaseStatement {
public:
    // Prepares and binds; throws EDatabaseError when the statement is wrong.
    TSqliteStatement(sqlite3* db, const QString& sql, const QVariantList& params);
    ~TSqliteStatement() override;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    QStringList ColumnNames() const override;
    bool Step() override;
    QVariant ColumnValue(int column) const override;
    qint64 Int64(int column) const override;
    double Double(int column) const override;
    QByteArrayView Utf8(int column) const override;
    int Run() override;
    void Bind(int index, const QVariant& value) override;

private:
    [[noreturn]] void Fail() const;

    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};
