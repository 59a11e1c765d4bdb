/*
 * Wraps one prepared SQLite statement. The constructor prepares it and binds its parameters.
 * Callers then either Step through rows and read their columns, or Run it to the end to get a
 * change count. Every engine failure becomes an EDatabaseError built from the connection's
 * extended code and message, and the destructor finalises the statement.
 */
#include "storage/SqliteStatement.h"

#include <sqlite3.h>

#include "storage/DatabaseError.h"

TSqliteStatement::TSqliteStatement(sqlite3* db, const QString& sql, const QVariantList& params) : FDb(db) {
    const QByteArray text = sql.toUtf8();
    // Fail throws out of the constructor, so the destructor never runs; a failed prepare leaves
    // FStatement null, so there is nothing to finalise.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &FStatement, nullptr) != SQLITE_OK)
        Fail();
    try {
        // The counts must match exactly; too many or too few values are refused before anything is
        // bound.
        if (sqlite3_bind_parameter_count(FStatement) != params.size())
            throw EDatabaseError(QStringLiteral("Неверное число параметров запроса"));
        for (int i = 0; i < params.size(); ++i) Bind(i, params[i]);
    } catch (const EDatabaseError&) {
        // A statement left behind would keep the connection from closing.
        sqlite3_finalize(FStatement);
        throw;
    }
}

void TSqliteStatement::Bind(int index, const QVariant& value) {
    // Values are indexed from 0 and SQLite positions from 1, so params[0] binds to ?1.
    const int position = index + 1;
    int rc = SQLITE_OK;
    switch (BoundKind(value)) {
    case TBoundKind::Null:
        rc = sqlite3_bind_null(FStatement, position);
        break;
    case TBoundKind::Integer:
        rc = sqlite3_bind_int64(FStatement, position, value.toLongLong());
        break;
    case TBoundKind::Real:
        rc = sqlite3_bind_double(FStatement, position, value.toDouble());
        break;
    case TBoundKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because the local
        // array dies at the end of this case.
        rc = sqlite3_bind_blob(FStatement, position, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case TBoundKind::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text(FStatement, position, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) Fail();
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(FStatement); }

void TSqliteStatement::Fail() const {
    throw EDatabaseError::FromEngine(sqlite3_extended_errcode(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
}

QStringList TSqliteStatement::ColumnNames() const {
    QStringList names;
    const int count = sqlite3_column_count(FStatement);
    for (int i = 0; i < count; ++i) names << QString::fromUtf8(sqlite3_column_name(FStatement, i));
    return names;
}

// True while a row is ready and false once the statement is done; any other result code throws.
bool TSqliteStatement::Step() {
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

qint64 TSqliteStatement::Int64(int column) const { return sqlite3_column_int64(FStatement, column); }

double TSqliteStatement::Double(int column) const { return sqlite3_column_double(FStatement, column); }

// A NULL column gives a null pointer and therefore an empty view; the view points into the
// engine's memory, which lasts only until the next step.
QByteArrayView TSqliteStatement::Utf8(int column) const {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(FStatement, column) : 0);
}

QVariant TSqliteStatement::ColumnValue(int column) const {
    // The mapping follows each value's stored type, so one column can give different variant types
    // on different rows; NULL gives an invalid QVariant.
    switch (sqlite3_column_type(FStatement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(FStatement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(FStatement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column)),
                                          sqlite3_column_bytes(FStatement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(FStatement, column)),
                                   sqlite3_column_bytes(FStatement, column)));
    default:
        return QVariant();
    }
}

// Any rows are stepped over and discarded. The reset afterwards leaves the statement ready to run
// again with the same bindings.
int TSqliteStatement::Run() {
    int rc;
    while ((rc = sqlite3_step(FStatement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is read before the reset, which would report it again as its own.
        const EDatabaseError error =
            EDatabaseError::FromEngine(sqlite3_extended_errcode(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
        sqlite3_reset(FStatement);
        throw error;
    }
    // Counts the rows of the connection's most recently completed insert, update or delete.
    const int changed = sqlite3_changes(FDb);
    sqlite3_reset(FStatement);
    return changed;
}
