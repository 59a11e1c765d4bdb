#include "storage/SqliteConnection.h"

#include <sqlite3.h>

#include <QFile>

#include "storage/DatabaseError.h"
#include "storage/SqliteStatement.h"

TSqliteConnection::~TSqliteConnection() { Close(); }

void TSqliteConnection::Open(const QString& path, bool readOnly, int busyTimeoutMs) {
    Close();
    // One thread uses a connection, so the engine's own locking per call is not needed.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_PRIVATECACHE |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const EDatabaseError error =
            EDatabaseError::FromEngine(db ? sqlite3_extended_errcode(db) : rc,
                                       QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    FDb = db;
}

void TSqliteConnection::Close() {
    if (!FDb) return;
    // A statement still alive somewhere finishes the closing when it is finalised.
    sqlite3_close_v2(FDb);
    FDb = nullptr;
}

std::unique_ptr<TBaseStatement> TSqliteConnection::Prepare(const QString& sql, const QVariantList& params) {
    return std::make_unique<TSqliteStatement>(FDb, sql, params);
}

qint64 TSqliteConnection::LastInsertId() { return sqlite3_last_insert_rowid(FDb); }

QString TSqliteConnection::ChangeMark() {
    // data_version moves with every commit of another connection, total_changes with every row
    // this one wrote; both are read without touching a table.
    return Value(QStringLiteral("pragma data_version")).toString() + QLatin1Char('/') +
           Value(QStringLiteral("select total_changes()")).toString();
}

QString TSqliteConnection::OthersChangeMark() {
    // Moves with every commit of another connection to the file, never with this one's.
    return Value(QStringLiteral("pragma data_version")).toString();
}

TTableInfo TSqliteConnection::ReadTableInfo(const QString& table) {
    QList<QVariant> rows;
    TSqliteStatement(FDb, QStringLiteral("select name, pk from pragma_table_info(?)"), {table}).ReadAll(rows);
    return TTableInfo::FromColumns(table, rows);
}

qint64 TSqliteConnection::KeyCounter(const TTableInfo& table) {
    return Value(QStringLiteral("select seq from sqlite_sequence where name=? collate nocase"), {table.Name}).toLongLong();
}

void TSqliteConnection::SetKeyCounter(const TTableInfo& table, qint64 value) {
    Exec(QStringLiteral("delete from sqlite_sequence where name=? collate nocase"), {table.Name});
    if (value > 0) Exec(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {table.Name, value});
}

bool TSqliteConnection::HasNoTables() {
    return Value(QStringLiteral("select count(*) from sqlite_master where type='table' and name not like 'sqlite%'"))
               .toLongLong() == 0;
}
