/*
 * Builds periodicity rules for tests, turning calendar dates into the day counts the rule stores.
 */
#include "support/RuleFixture.h"

TPeriodicityRule MakeRule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, QDate begin, QDate end) {
    TPeriodicityRule rule;
    rule.DateBegin = DateToDays(begin);
    // A default end date is converted as well.
    rule.DateEnd = DateToDays(end);
    rule.KindPeriodicity = kind;
    rule.NumDay = numDay;
    rule.dayOfWeek = dayOfWeek;
    rule.NumMonth = numMonth;
    return rule;
}
