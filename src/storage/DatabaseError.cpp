#include "storage/DatabaseError.h"

#include <QSqlError>
#include <sqlite3.h>

namespace {

QString CauseOf(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("На диске не хватает места: изменения не записаны.");
    case SQLITE_READONLY:
        return QStringLiteral("Файл базы данных доступен только для чтения: изменения не записаны.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("База данных занята другой программой: повторите действие немного позже.");
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка чтения или записи файла базы данных.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Файл базы данных повреждён.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Не удалось открыть файл базы данных.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Нет доступа к файлу базы данных.");
    default:
        return {};
    }
}

}  // namespace

EDatabaseError EDatabaseError::FromEngine(int code, const QString& engineText) {
    const QString detail = engineText.trimmed();
    const QString cause = CauseOf(code);
    // Other errors (a broken rule, a wrong statement) are told in the engine's own words.
    if (cause.isEmpty()) return EDatabaseError(detail.isEmpty() ? QStringLiteral("Ошибка базы данных.") : detail);
    return EDatabaseError(detail.isEmpty() ? cause : cause + QStringLiteral("\n(") + detail + QLatin1Char(')'));
}

EDatabaseError EDatabaseError::FromSql(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return FromEngine(numeric ? code : SQLITE_ERROR, error.databaseText().isEmpty() ? error.text() : error.databaseText());
}
