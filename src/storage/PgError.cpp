#include "storage/PgError.h"

#include <libpq-fe.h>

namespace {

const char kLostConnection[] = "Нет связи с сервером базы";

QString CauseOfState(const QByteArray& state) {
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return QString::fromUtf8(kLostConnection) + QLatin1Char('.');
    if (state == "42P01") return QStringLiteral("В базе нет таблицы.");
    if (state == "42703") return QStringLiteral("В базе нет столбца.");
    if (state == "40001" || state == "40P01" || state == "55P03")
        return QStringLiteral("База занята другой программой: повторите действие немного позже.");
    if (state == "53100") return QStringLiteral("На сервере базы переполнен диск: изменения не записаны.");
    if (state.startsWith("42501")) return QStringLiteral("Нет прав на это действие в базе на сервере.");
    if (state == "25006") return QStringLiteral("База открыта только для чтения: изменения не сохранятся.");
    return QStringLiteral("Ошибка сервера базы.");
}

}  // namespace

EDatabaseError PgError(pg_conn* connection, const pg_result* result) {
    QByteArray state;
    QString words;
    if (result) {
        if (const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE)) state = code;
        words = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    if (words.isEmpty()) words = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const QString cause = PQstatus(connection) == CONNECTION_BAD ? QString::fromUtf8(kLostConnection) + QLatin1Char('.')
                                                                : CauseOfState(state);
    return EDatabaseError(words.isEmpty() ? cause : cause + QStringLiteral("\n(") + words + QLatin1Char(')'));
}
