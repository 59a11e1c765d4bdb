#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One statement run straight on the connection's SQLite handle: rows are read column by column
// into values once, without the driver's own row cache.
class TSqliteStatement {
public:
    // Prepares and binds; throws EDatabaseError when the statement is wrong.
    TSqliteStatement(sqlite3* db, const QString& sql, const QVariantList& params);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    QStringList ColumnNames() const;
    // Appends every row's values to rows; returns the number of rows read.
    int ReadAll(QList<QVariant>& rows);
    // The first column of the first row, or an invalid value when there is no row.
    QVariant FirstValue();
    // Runs the statement to its end and makes it ready to run again; returns the rows it changed.
    int Run();
    // Replaces the value bound to the index-th '?' (from 0) for the next run.
    void Bind(int index, const QVariant& value);

private:
    [[noreturn]] void Fail() const;
    QVariant ColumnValue(int column) const;

    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};
