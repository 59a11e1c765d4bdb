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

int TSqliteConnection::Exec(const QString& sql, const QVariantList& params) {
    return TSqliteStatement(FDb, sql, params).Run();
}

QVariant TSqliteConnection::Value(const QString& sql, const QVariantList& params) {
    return TSqliteStatement(FDb, sql, params).FirstValue();
}

qint64 TSqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(FDb); }
