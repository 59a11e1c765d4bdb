#include "app/cli/CliRows.h"

#include <sqlite3.h>

#include "storage/DatabaseError.h"

TCliRows::TCliRows(sqlite3* db, const QString& sql, const QVariantList& params) : FDb(db) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) != SQLITE_OK) Fail();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        int rc = SQLITE_OK;
        if (value.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(FStatement, i + 1, value.toDouble());
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(FStatement, i + 1, value.toLongLong());
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(FStatement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) Fail();
    }
}

TCliRows::~TCliRows() { sqlite3_finalize(FStatement); }

void TCliRows::Fail() const {
    throw EDatabaseError::FromEngine(sqlite3_extended_errcode(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
}

bool TCliRows::Next() {
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
}

int TCliRows::Integer(int column) const { return sqlite3_column_int(FStatement, column); }

double TCliRows::Float(int column) const { return sqlite3_column_double(FStatement, column); }

QByteArrayView TCliRows::Utf8(int column) const {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(FStatement, column) : 0);
}

QString TCliRows::Text(int column) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column)),
                             sqlite3_column_bytes(FStatement, column));
}
