#include "storage/SqliteStatement.h"

#include <sqlite3.h>

#include "storage/DatabaseError.h"

TSqliteStatement::TSqliteStatement(sqlite3* db, const QString& sql, const QVariantList& params) : FDb(db) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &FStatement, nullptr) != SQLITE_OK)
        Fail();
    if (sqlite3_bind_parameter_count(FStatement) != params.size())
        throw EDatabaseError(QStringLiteral("Неверное число параметров запроса"));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        int rc = SQLITE_OK;
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(FStatement, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(FStatement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(FStatement, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(FStatement, i + 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(FStatement, i + 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) Fail();
    }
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

int TSqliteStatement::ReadAll(QList<QVariant>& rows) {
    const int count = sqlite3_column_count(FStatement);
    int read = 0;
    for (;;) {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_DONE) return read;
        if (rc != SQLITE_ROW) Fail();
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(FStatement, i)) {
            case SQLITE_INTEGER:
                rows.append(QVariant(static_cast<qlonglong>(sqlite3_column_int64(FStatement, i))));
                break;
            case SQLITE_FLOAT:
                rows.append(QVariant(sqlite3_column_double(FStatement, i)));
                break;
            case SQLITE_TEXT:
                rows.append(QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStatement, i)),
                                                       sqlite3_column_bytes(FStatement, i))));
                break;
            case SQLITE_BLOB:
                rows.append(QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(FStatement, i)),
                                                sqlite3_column_bytes(FStatement, i))));
                break;
            default:
                rows.append(QVariant());
                break;
            }
        }
        ++read;
    }
}
