#pragma once

#include <QString>
#include <QStringList>

// Russian day and month names of the repeat rules. They are fixed rather than taken from the
// system locale, so a rule reads the same on any system.

// Long weekday name, Monday = 1 ... Sunday = 7 ("понедельник"); empty outside 1..7.
QString LongDayName(int weekday);
// Long month name in the nominative, January = 1 ("январь"); empty outside 1..12.
QString LongMonthName(int month);
// Long month name in the genitive, as it reads after a day number ("13 декабря"); January = 1;
// empty outside 1..12.
QString GenitiveMonthName(int month);
// Monday to Sunday; item index + 1 is the weekday number.
QStringList LongDayNames();
// January to December; item index is the month index of a yearly rule.
QStringList LongMonthNames();
// January to December in the genitive; item index is the month index of a yearly rule.
QStringList GenitiveMonthNames();
// Choices of the ordinal of a weekday rule: "1" ... "4", "посл."; item index is the ordinal.
QStringList WeekdayOrdinalNames();
