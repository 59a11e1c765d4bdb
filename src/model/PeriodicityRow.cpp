/*
 * Reads a repeat rule from a query row and tells whether two rules would produce different dates.
 */
#include "model/PeriodicityRow.h"

#include "storage/MyQuery.h"

TPeriodicityRule ReadPeriodicityRule(const TMyQuery& row) {
    TPeriodicityRule rule;
    rule.DateBegin = row.AsFloat(QStringLiteral("DateBegin"));
    rule.DateEnd = row.AsFloat(QStringLiteral("DateEnd"));
    rule.NumRepeat = row.AsInteger(QStringLiteral("NumRepeat"));
    // Narrowed to qint8 to fit the rule's field.
    rule.KindPeriodicity = static_cast<qint8>(row.AsInteger(QStringLiteral("KindPeriodicity")));
    rule.NumDay = row.AsInteger(QStringLiteral("NumDay"));
    rule.dayOfWeek = row.AsInteger(QStringLiteral("dayOfWeek"));
    rule.NumMonth = row.AsInteger(QStringLiteral("NumMonth"));
    return rule;
}

bool RuleDiffers(const TPeriodicityRule& stored, const TPeriodicityRule& rule) {
    if (stored.DateBegin == 0 && rule.DateBegin == 0) return false;
    // NumRepeat is left out, so changing only the repeat count does not count as a different rule.
    return stored.DateBegin != rule.DateBegin || stored.DateEnd != rule.DateEnd ||
           stored.KindPeriodicity != rule.KindPeriodicity || stored.NumDay != rule.NumDay ||
           stored.dayOfWeek != rule.dayOfWeek || stored.NumMonth != rule.NumMonth;
}
