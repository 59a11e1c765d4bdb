/*
 * Tests the helpers behind the repeat rule editor. CalcEndDate turns a count of occurrences into
 * an end date. Each page's preset values, passed through ComposeRule, must make a rule whose next
 * date from the day before is the preset day itself. A composed rule must read back as the same
 * end mode and values through EndModeOf and ValuesOf. SameSchedule compares schedules while
 * ignoring NumRepeat, which operator== does not ignore. Rules from the local Rule helper begin on
 * 1 March 2011.
 */
#include <QtTest>

#include "repeat/RepeatDates.h"
#include "repeat/RuleEditing.h"
#include "support/RuleFixture.h"

namespace {

// The begin date is fixed at 1 March 2011; the end date is optional.
TPeriodicityRule Rule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, QDate end = {}) {
    return MakeRule(kind, numDay, dayOfWeek, numMonth, QDate(2011, 3, 1), end);
}

}  // namespace

class TestRuleEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calcEndDate_data();
    void calcEndDate();
    void presetRuleFallsOnItsDate();
    void storedRuleReopensInItsEndMode();
    void sameScheduleIgnoresCount();
};

void TestRuleEditing::calcEndDate_data() {
    QTest::addColumn<TPeriodicityRule>("rule");
    QTest::addColumn<QDate>("base");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("expected");
    // The count is taken as steps after the base date: five daily steps from 1 March reach 6
    // March.
    QTest::newRow("5 days from 1 March") << Rule(pkDaily, 1, 0, 0) << QDate(2011, 3, 1) << 5 << QDate(2011, 3, 6);
    // The rule's own end of 3 March is not applied while counting.
    QTest::newRow("an earlier end date does not cut the count")
        << Rule(pkDaily, 1, 0, 0, QDate(2011, 3, 3)) << QDate(2011, 3, 1) << 5 << QDate(2011, 3, 6);
    // 31 January steps to 28 February, 31 March and then 30 April.
    QTest::newRow("3 months on the 31st")
        << Rule(pkMonthly, 31, 0, 1) << QDate(2011, 1, 31) << 3 << QDate(2011, 4, 30);
    QTest::newRow("2 of every 2nd Monday")
        << Rule(pkWeekly, 2, WeekdayBit(1), 0) << QDate(2011, 3, 7) << 2 << QDate(2011, 4, 4);
    // A weekly rule without weekdays yields no next date, so the base date is returned unchanged.
    QTest::newRow("rule without dates keeps the base date")
        << Rule(pkWeekly, 1, 0, 0) << QDate(2011, 3, 1) << 10 << QDate(2011, 3, 1);
}

void TestRuleEditing::calcEndDate() {
    QFETCH(TPeriodicityRule, rule);
    QFETCH(QDate, base);
    QFETCH(int, count);
    QTEST(DaysToDate(CalcEndDate(rule, DateToDays(base), count)), "expected");
}

// Whatever date a page is preset from, the rule it makes up has that date as an occurrence
// (the daily page aside: it presets an interval, not a date).
void TestRuleEditing::presetRuleFallsOnItsDate() {
    // One entry per preset page: weekly, monthly by day and by weekday, and yearly by day and by
    // weekday.
    const struct {
        TPeriodicityKind kind;
        bool weekdayForm;
    } pages[] = {{pkWeekly, false}, {pkMonthly, false}, {pkMonthly, true}, {pkYearly, false}, {pkYearly, true}};
    // Every day of 2011 and 2012, so 29 February 2012 and each month's end are covered.
    for (TDateTime x = EncodeDate(2011, 1, 1); x <= EncodeDate(2012, 12, 31); ++x) {
        for (const auto& page : pages) {
            const TRepeatValues values = PresetValues(page.kind, page.weekdayForm, x);
            // A weekday is preset on the weekly page and on the weekday forms, and on no other
            // page.
            QCOMPARE(values.dayOfWeek > 0, page.kind == pkWeekly || page.weekdayForm);
            // No end mode, with count 0 and end 0, so only the preset values decide the dates.
            const TPeriodicityRule rule = ComposeRule(x, page.kind, values, emNoEnd, 0, 0);
            // Asking for the next date from the day before must land on x itself.
            if (NextRepeatDate(rule, x - 1) != x)
                QFAIL(qPrintable(QStringLiteral("kind %1 form %2 misses %3")
                                     .arg(page.kind).arg(page.weekdayForm).arg(FormatIsoDate(x))));
        }
    }
}

void TestRuleEditing::storedRuleReopensInItsEndMode() {
    const TRepeatValues daily{1, 0, 0};
    const TDateTime begin = EncodeDate(2011, 3, 1);
    const TDateTime end = EncodeDate(2011, 3, 6);
    for (TRepeatEndMode mode : {emNoEnd, emAfterCount, emAtDate}) {
        // The count 5 and the end date are passed in every mode; what the rule keeps of them
        // depends on the mode.
        const TPeriodicityRule rule = ComposeRule(begin, pkDaily, daily, mode, 5, end);
        QCOMPARE(EndModeOf(rule), mode);
        // With no end, DateEnd is stored as 0; the other two modes store the given end date.
        QCOMPARE(rule.DateEnd, mode == emNoEnd ? 0.0 : end);
        QCOMPARE(ValuesOf(rule), daily);
    }
}

void TestRuleEditing::sameScheduleIgnoresCount() {
    const TPeriodicityRule rule = Rule(pkDaily, 1, 0, 0, QDate(2011, 3, 6));
    TPeriodicityRule other = rule;
    other.NumRepeat = 5;
    // Rules that differ only in NumRepeat have the same schedule...
    QVERIFY(SameSchedule(rule, other));
    // ...yet are unequal under ==, which also compares NumRepeat.
    QVERIFY(!(rule == other));
    other.NumDay = 2;
    QVERIFY(!SameSchedule(rule, other));
}

QTEST_GUILESS_MAIN(TestRuleEditing)
#include "tst_ruleediting.moc"
