#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// A forward-only statement on the connection's SQLite handle: one row at a time, nothing cached,
// so a listing of any length reads in constant memory.
class TCliRows {
public:
    // Prepares and binds (doubles, integers and texts); throws EDatabaseError when the engine refuses.
    TCliRows(sqlite3* db, const QString& sql, const QVariantList& params);
    ~TCliRows();
    TCliRows(const TCliRows&) = delete;
    TCliRows& operator=(const TCliRows&) = delete;

    // Steps to the next row; false after the last one.
    bool Next();
    // NULL reads as 0 or an empty text, as everywhere in the program.
    int Integer(int column) const;
    double Float(int column) const;
    QString Text(int column) const;
    // The text's UTF-8 bytes as stored, valid until the next step.
    QByteArrayView Utf8(int column) const;

private:
    [[noreturn]] void Fail() const;

    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};
