/*
 * Picks the Russian word form from the last two digits of the count; RussianCount puts the signed
 * number before it.
 */
#include "storage/RussianPlural.h"

QString RussianPlural(qint64 count, const QString& one, const QString& few, const QString& many) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    // Endings 11–14 are checked first because they take the many form, so 111 gives many while 121
    // gives one.
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    if (last == 1) return one;
    if (last >= 2 && last <= 4) return few;
    return many;
}

QString RussianCount(qint64 count, const QString& one, const QString& few, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + RussianPlural(count, one, few, many);
}
