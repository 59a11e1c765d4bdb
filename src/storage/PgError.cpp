/*
 * Turns a failed QSqlError of the QPSQL driver into an EDatabaseError with a Russian cause, picked
 * by the server's SQLSTATE code, followed by the server's or driver's own words in brackets.
 * Unknown codes get a general server error text.
 */
#include "storage/PgError.h"

#include <QSqlError>

namespace {

const char kLostConnection[] = "Нет связи с сервером базы";

QString CauseOfState(const QString& state, const QString& words) {
    // An error the client itself finds (a closed connection above all) has no state of the server.
    if (state.isEmpty() && words.contains(QLatin1String("connection"), Qt::CaseInsensitive))
        return QString::fromUtf8(kLostConnection) + QLatin1Char('.');
    // Codes of class 08 and the three 57P0x codes listed here are all reported as a lost
    // connection.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return QString::fromUtf8(kLostConnection) + QLatin1Char('.');
    if (state == QLatin1String("42P01")) return QStringLiteral("В базе нет таблицы.");
    if (state == QLatin1String("42703")) return QStringLiteral("В базе нет столбца.");
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") ||
        state == QLatin1String("55P03"))
        return QStringLiteral("База занята другой программой: повторите действие немного позже.");
    if (state == QLatin1String("53100"))
        return QStringLiteral("На сервере базы переполнен диск: изменения не записаны.");
    // This is a prefix test, unlike the exact comparisons above.
    if (state.startsWith(QLatin1String("42501")))
        return QStringLiteral("Нет прав на это действие в базе на сервере.");
    if (state == QLatin1String("25006"))
        return QStringLiteral("База открыта только для чтения: изменения не сохранятся.");
    return QStringLiteral("Ошибка сервера базы.");
}

}  // namespace

EDatabaseError PgError(const QSqlError& error) {
    QString words = error.databaseText().trimmed();
    // When the server gave no text, the driver's text is used instead, so a client-side failure
    // still carries its words and can be recognised as a lost connection.
    if (words.isEmpty()) words = error.driverText().trimmed();
    const QString cause = CauseOfState(error.nativeErrorCode(), words);
    // With no words at all, only the cause is shown, without empty brackets.
    return EDatabaseError(
        words.isEmpty() ? cause : cause + QStringLiteral("\n(") + words + QLatin1Char(')'));
}
