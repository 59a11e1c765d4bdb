/*
 * Tests the date arithmetic of periodicity rules on TDateTime day values, where 0 means "no date".
 * nextRepeatDates walks each rule by feeding every NextRepeatDate result back in as the next
 * start, until the expected list ends or a 0 comes back. Other tests cover NthWeekdayOfMonth and
 * NextWeekdayAfter directly, and show that a time of day in the input does not change the day
 * chosen. Rules come from the local Rule helper, which fixes the begin date at 1 January 2011,
 * before every start date used.
 */
#include <QtTest>

#include "repeat/RepeatDates.h"
#include "support/RuleFixture.h"

namespace {

// The begin date is fixed at 1 January 2011, before every start date below; the end date is
// optional.
TPeriodicityRule Rule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, QDate end = {}) {
    return MakeRule(kind, numDay, dayOfWeek, numMonth, QDate(2011, 1, 1), end);
}

QDate D(int year, int month, int day) { return QDate(year, month, day); }

// 0 ("no date") shows as a null QDate.
QDate AsDate(TDateTime value) { return value == 0 ? QDate() : DaysToDate(value); }

// Weekday bits for Monday (1) through Sunday (7), combined with | in the rows.
constexpr int Mon = WeekdayBit(1), Wed = WeekdayBit(3), Thu = WeekdayBit(4), Fri = WeekdayBit(5),
              Sat = WeekdayBit(6), Sun = WeekdayBit(7);

}  // namespace

class TestRepeatDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nextRepeatDates_data();
    void nextRepeatDates();
    void timeOfDayIsIgnored();
    void nthWeekdayOfMonth_data();
    void nthWeekdayOfMonth();
    void nextWeekdayAfter_data();
    void nextWeekdayAfter();
};

// Each row walks the rule from `after`: every listed date is the next one after the previous;
// a null date means the rule yields no more.
void TestRepeatDates::nextRepeatDates_data() {
    QTest::addColumn<TPeriodicityRule>("rule");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QList<QDate>>("expected");

    // 7 March 2011 is a Monday. Every third day gives 10, 13 and 16 March; the start date itself
    // is never returned.
    QTest::newRow("every 3 days from a Monday")
        << Rule(pkDaily, 3, 0, 0) << D(2011, 3, 7) << QList{D(2011, 3, 10), D(2011, 3, 13), D(2011, 3, 16)};
    QTest::newRow("daily through a leap day")
        << Rule(pkDaily, 1, 0, 0) << D(2012, 2, 28) << QList{D(2012, 2, 29), D(2012, 3, 1)};
    // The end date is inclusive: 10 March still comes back, and only the step after it gives no
    // date.
    QTest::newRow("daily up to the end date")
        << Rule(pkDaily, 1, 0, 0, D(2011, 3, 10)) << D(2011, 3, 8) << QList{D(2011, 3, 9), D(2011, 3, 10), QDate()};

    // From Monday 7 March, the next dates are Friday 11, Monday 14 and Friday 18.
    QTest::newRow("weekly Monday and Friday")
        << Rule(pkWeekly, 1, Mon | Fri, 0) << D(2011, 3, 7) << QList{D(2011, 3, 11), D(2011, 3, 14), D(2011, 3, 18)};
    // The week of 7 March is an active one, so every second week skips 14 March and gives 21
    // March, then 4 April.
    QTest::newRow("every 2nd week Monday")
        << Rule(pkWeekly, 2, Mon, 0) << D(2011, 3, 7) << QList{D(2011, 3, 21), D(2011, 4, 4)};
    QTest::newRow("every 2nd week Monday and Thursday from a Tuesday")
        << Rule(pkWeekly, 2, Mon | Thu, 0) << D(2011, 3, 8)
        << QList{D(2011, 3, 10), D(2011, 3, 21), D(2011, 3, 24), D(2011, 4, 4)};
    // Saturday 12 March is followed by Sunday 13 in the same week, since Sunday closes the week.
    // Three weeks on come Saturday 2 April and Sunday 3 April.
    QTest::newRow("every 3rd week weekend, Sunday closes the week")
        << Rule(pkWeekly, 3, Sat | Sun, 0) << D(2011, 3, 12) << QList{D(2011, 3, 13), D(2011, 4, 2), D(2011, 4, 3)};
    // Starting on the weekday itself gives the following week's Sunday, not the same day.
    QTest::newRow("weekly Sunday from a Sunday")
        << Rule(pkWeekly, 1, Sun, 0) << D(2011, 3, 13) << QList{D(2011, 3, 20)};
    QTest::newRow("weekly Wednesday across the year end")
        << Rule(pkWeekly, 1, Wed, 0) << D(2011, 12, 28) << QList{D(2012, 1, 4)};
    // A weekly rule with no weekday bits has no date to give.
    QTest::newRow("weekly without weekdays") << Rule(pkWeekly, 1, 0, 0) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("weekly past the end date")
        << Rule(pkWeekly, 1, Mon, 0, D(2011, 3, 10)) << D(2011, 3, 7) << QList{QDate()};

    // The 31st clamps to the last day in shorter months (28 February, 30 April), yet March returns
    // to the 31st; the clamping does not carry over to the next month.
    QTest::newRow("31st falls back in short months")
        << Rule(pkMonthly, 31, 0, 1) << D(2011, 1, 31)
        << QList{D(2011, 2, 28), D(2011, 3, 31), D(2011, 4, 30), D(2011, 5, 31)};
    QTest::newRow("30th in a leap February")
        << Rule(pkMonthly, 30, 0, 1) << D(2012, 1, 30) << QList{D(2012, 2, 29), D(2012, 3, 30)};
    QTest::newRow("31st across the year end")
        << Rule(pkMonthly, 31, 0, 1) << D(2011, 12, 31) << QList{D(2012, 1, 31), D(2012, 2, 29)};
    // With a step of three months: January, April, July.
    QTest::newRow("15th every 3 months")
        << Rule(pkMonthly, 15, 0, 3) << D(2011, 1, 15) << QList{D(2011, 4, 15), D(2011, 7, 15)};
    QTest::newRow("20th from earlier in the month")
        << Rule(pkMonthly, 20, 0, 1) << D(2011, 1, 10) << QList{D(2011, 1, 20), D(2011, 2, 20)};
    QTest::newRow("15th every 2 months from earlier in the month")
        << Rule(pkMonthly, 15, 0, 2) << D(2011, 1, 10) << QList{D(2011, 2, 15), D(2011, 4, 15)};
    // A 14-month step crosses years: May 2011, July 2012, September 2013.
    QTest::newRow("5th every 14 months")
        << Rule(pkMonthly, 5, 0, 14) << D(2011, 5, 5) << QList{D(2012, 7, 5), D(2013, 9, 5)};

    QTest::newRow("last Friday")
        << Rule(pkMonthly, kLastWeekdayOrdinal, 5, 1) << D(2011, 2, 25) << QList{D(2011, 3, 25), D(2011, 4, 29)};
    // Ordinal 1 is the second occurrence. July 2011 begins on a Friday, so its second Friday is 8
    // July.
    QTest::newRow("second Friday, month begins on a Friday")
        << Rule(pkMonthly, 1, 5, 1) << D(2011, 6, 10) << QList{D(2011, 7, 8)};
    QTest::newRow("first Monday from earlier in the month")
        << Rule(pkMonthly, 0, 1, 1) << D(2011, 3, 1) << QList{D(2011, 3, 7), D(2011, 4, 4)};
    // Ordinal 3 is the fourth Sunday. Five months after October 2011 is March 2012, whose fourth
    // Sunday is 25 March.
    QTest::newRow("fourth Sunday every 5 months across the year end")
        << Rule(pkMonthly, 3, 7, 5) << D(2011, 10, 23) << QList{D(2012, 3, 25)};
    QTest::newRow("last Wednesday is a leap day")
        << Rule(pkMonthly, kLastWeekdayOrdinal, 3, 1) << D(2012, 1, 31) << QList{D(2012, 2, 29)};

    // Yearly 29 February gives 28 February in common years and 29 February again in 2016.
    QTest::newRow("29 February")
        << Rule(pkYearly, 29, 0, 1) << D(2012, 2, 29)
        << QList{D(2013, 2, 28), D(2014, 2, 28), D(2015, 2, 28), D(2016, 2, 29)};
    QTest::newRow("30 February is the month's last day")
        << Rule(pkYearly, 30, 0, 1) << D(2011, 1, 1) << QList{D(2011, 2, 28), D(2012, 2, 29)};
    // Month index 11 is December, so the first date is 31 December of the same year.
    QTest::newRow("31 December from mid-year")
        << Rule(pkYearly, 31, 0, 11) << D(2011, 6, 1) << QList{D(2011, 12, 31), D(2012, 12, 31)};
    // 7 March 2011 is itself the first Monday of March, so the next is 5 March 2012.
    QTest::newRow("first Monday of March")
        << Rule(pkYearly, 0, 1, 2) << D(2011, 3, 7) << QList{D(2012, 3, 5)};
    QTest::newRow("last Sunday of October")
        << Rule(pkYearly, kLastWeekdayOrdinal, 7, 9) << D(2011, 1, 1) << QList{D(2011, 10, 30), D(2012, 10, 28)};
    // Month index 0 and day 1 mean 1 January; the end date of 1 January 2013 is still returned.
    QTest::newRow("yearly up to the end date")
        << Rule(pkYearly, 1, 0, 0, D(2013, 1, 1)) << D(2011, 6, 1) << QList{D(2012, 1, 1), D(2013, 1, 1), QDate()};

    // Values no editor produces; they must not make a series stand still or run backwards.
    QTest::newRow("daily interval 0") << Rule(pkDaily, 0, 0, 0) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("weekly interval 0") << Rule(pkWeekly, 0, Mon, 0) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("monthly interval 0") << Rule(pkMonthly, 15, 0, 0) << D(2011, 3, 15) << QList{QDate()};
    QTest::newRow("monthly weekday interval 0") << Rule(pkMonthly, 0, 1, 0) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("ordinal past last") << Rule(pkMonthly, 5, 1, 1) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("weekday 8") << Rule(pkYearly, 0, 8, 2) << D(2011, 3, 7) << QList{QDate()};
    // Month indexes run from 0 to 11, so 12 names no month.
    QTest::newRow("month index 12") << Rule(pkYearly, 1, 0, 12) << D(2011, 3, 7) << QList{QDate()};
    QTest::newRow("unknown kind") << Rule(TPeriodicityKind(4), 1, 0, 1) << D(2011, 3, 7) << QList{QDate()};
}

void TestRepeatDates::nextRepeatDates() {
    QFETCH(TPeriodicityRule, rule);
    QFETCH(QDate, after);
    QFETCH(QList<QDate>, expected);
    // x carries each result into the next call, so each listed date is checked as the one
    // following its predecessor.
    TDateTime x = DateToDays(after);
    for (const QDate& next : expected) {
        x = NextRepeatDate(rule, x);
        QCOMPARE(AsDate(x), next);
        // Stops at the first 0, so a null expected date ends the row and NextRepeatDate is not
        // called again from 0.
        if (x == 0) break;
    }
}

void TestRepeatDates::timeOfDayIsIgnored() {
    const TDateTime evening = EncodeDate(2011, 3, 7) + EncodeTime(18, 0);
    // The 18:00 start still gives the next day, returned as a date with no time part.
    QCOMPARE(NextRepeatDate(Rule(pkDaily, 1, 0, 0), evening), EncodeDate(2011, 3, 8));
    // 7 March is the occurrence itself, so its evening still counts as that day.
    QCOMPARE(NextRepeatDate(Rule(pkYearly, 7, 0, 2), evening), EncodeDate(2012, 3, 7));
    // From Monday evening, weekday 2 gives Tuesday 8 March.
    QCOMPARE(NextWeekdayAfter(2, evening), EncodeDate(2011, 3, 8));
}

void TestRepeatDates::nthWeekdayOfMonth_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QDate>("expected");
    // Here n counts from 1. The first Friday of July 2011 is the 1st, because the month begins on
    // a Friday.
    QTest::newRow("first Friday on the 1st") << 2011 << 7 << 1 << 5 << D(2011, 7, 1);
    QTest::newRow("first Thursday on the 7th") << 2011 << 7 << 1 << 4 << D(2011, 7, 7);
    QTest::newRow("fourth Monday on the 28th") << 2011 << 2 << 4 << 1 << D(2011, 2, 28);
    // n = 5 means the last such weekday: January 2011 has five Mondays, the last on the 31st.
    QTest::newRow("last Monday on the month's last day") << 2011 << 1 << 5 << 1 << D(2011, 1, 31);
    // February 2011 has only four Tuesdays, so n = 5 gives the fourth, 22 February.
    QTest::newRow("last Tuesday in a four-week February") << 2011 << 2 << 5 << 2 << D(2011, 2, 22);
    QTest::newRow("last Wednesday on a leap day") << 2012 << 2 << 5 << 3 << D(2012, 2, 29);
    QTest::newRow("last Sunday before a Saturday end") << 2011 << 12 << 5 << 7 << D(2011, 12, 25);
    QTest::newRow("ordinal 6") << 2011 << 3 << 6 << 1 << QDate();
    QTest::newRow("weekday 0") << 2011 << 3 << 1 << 0 << QDate();
    QTest::newRow("month 13") << 2011 << 13 << 1 << 1 << QDate();
}

void TestRepeatDates::nthWeekdayOfMonth() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, n);
    QFETCH(int, weekday);
    QTEST(AsDate(NthWeekdayOfMonth(year, month, n, weekday)), "expected");
}

void TestRepeatDates::nextWeekdayAfter_data() {
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QDate>("expected");
    // The start date itself never counts, so the same weekday comes a full week later.
    QTest::newRow("same weekday is a week later") << 1 << D(2011, 3, 7) << D(2011, 3, 14);
    QTest::newRow("Sunday after Monday") << 7 << D(2011, 3, 7) << D(2011, 3, 13);
    QTest::newRow("Monday after Sunday") << 1 << D(2011, 3, 13) << D(2011, 3, 14);
    QTest::newRow("across the year end") << 1 << D(2011, 12, 31) << D(2012, 1, 2);
    QTest::newRow("weekday 0") << 0 << D(2011, 3, 7) << QDate();
}

void TestRepeatDates::nextWeekdayAfter() {
    QFETCH(int, weekday);
    QFETCH(QDate, after);
    QTEST(AsDate(NextWeekdayAfter(weekday, DateToDays(after))), "expected");
}

QTEST_GUILESS_MAIN(TestRepeatDates)
#include "tst_repeatdates.moc"
