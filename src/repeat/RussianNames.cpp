/*
 * Fixed Russian name tables for the repeat editor, built anew on each call. The single-name
 * lookups turn a 1-based number into a 0-based index and use QStringList::value, which returns an
 * empty string outside the list.
 */
#include "repeat/RussianNames.h"

QStringList LongDayNames() {
    return {QStringLiteral("понедельник"), QStringLiteral("вторник"), QStringLiteral("среда"),
            QStringLiteral("четверг"),     QStringLiteral("пятница"), QStringLiteral("суббота"),
            QStringLiteral("воскресенье")};
}

QStringList LongMonthNames() {
    return {QStringLiteral("январь"),   QStringLiteral("февраль"),  QStringLiteral("март"),
            QStringLiteral("апрель"),   QStringLiteral("май"),      QStringLiteral("июнь"),
            QStringLiteral("июль"),     QStringLiteral("август"),   QStringLiteral("сентябрь"),
            QStringLiteral("октябрь"),  QStringLiteral("ноябрь"),   QStringLiteral("декабрь")};
}

QStringList GenitiveMonthNames() {
    return {QStringLiteral("января"),   QStringLiteral("февраля"),  QStringLiteral("марта"),
            QStringLiteral("апреля"),   QStringLiteral("мая"),      QStringLiteral("июня"),
            QStringLiteral("июля"),     QStringLiteral("августа"),  QStringLiteral("сентября"),
            QStringLiteral("октября"),  QStringLiteral("ноября"),   QStringLiteral("декабря")};
}

// The four numbered ordinals come before "посл.", so combo index 4 stands for that last choice.
// Pages store the combo index itself as the ordinal, so this order must not change.
QStringList WeekdayOrdinalNames() {
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("посл.")};
}

// Monday = 1 reads item 0. For example, 7 reads item 6 ("воскресенье"), while 0 or 8 give an empty
// string.
QString LongDayName(int weekday) { return LongDayNames().value(weekday - 1); }

QString LongMonthName(int month) { return LongMonthNames().value(month - 1); }

QString GenitiveMonthName(int month) { return GenitiveMonthNames().value(month - 1); }
