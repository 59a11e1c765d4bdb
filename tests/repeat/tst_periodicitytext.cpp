/*
 * Checks the Russian text PeriodicityText gives for periodicity rules, and the genitive month
 * names used after a day number. text_data builds rules through the local Rule helper and pairs
 * each with its expected text. Together the rows cover the daily, weekly, monthly and yearly
 * kinds, with and without an end date. monthAfterDayNumber checks each month number, and numbers
 * outside 1..12, against both GenitiveMonthName and the GenitiveMonthNames list.
 */
#include <QtTest>

#include "repeat/PeriodicityText.h"
#include "repeat/RussianNames.h"
#include "support/RuleFixture.h"

namespace {

// The rule begins on 1 March 2011 unless a row passes another date. A null end means no end date,
// and such rows show no "по" part.
TPeriodicityRule Rule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, QDate begin = QDate(2011, 3, 1),
                      QDate end = {}) {
    return MakeRule(kind, numDay, dayOfWeek, numMonth, begin, end);
}

}  // namespace

class TestPeriodicityText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void text_data();
    void text();
    void monthAfterDayNumber_data();
    void monthAfterDayNumber();
};

// The names are Russian whatever locale the program runs under.
void TestPeriodicityText::initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

void TestPeriodicityText::text_data() {
    QTest::addColumn<TPeriodicityRule>("rule");
    QTest::addColumn<QString>("expected");
    const QDate march1(2011, 3, 1);
    const QDate december31(2011, 12, 31);
    // WeekdayBit takes 1 for Monday through 7 for Sunday, as the expected names show: bits 1, 3, 6
    // and 7 read понедельник, среда, суббота, воскресенье.
    const int mon = WeekdayBit(1), wed = WeekdayBit(3), sat = WeekdayBit(6), sun = WeekdayBit(7);

    // A rule with a null begin date describes as an empty string.
    QTest::newRow("no rule") << Rule(pkDaily, 1, 0, 0, QDate()) << "";
    QTest::newRow("daily") << Rule(pkDaily, 1, 0, 0) << "ежедневно, начиная с 01.03.2011";
    // The end date follows the begin part after a comma and two spaces before "по".
    QTest::newRow("every 5th day up to a date")
        << Rule(pkDaily, 5, 0, 0, march1, december31) << "каждый 5-й день, начиная с 01.03.2011,  по 31.12.2011";
    QTest::newRow("weekly Monday and Wednesday")
        << Rule(pkWeekly, 1, mon | wed, 0) << "еженедельно,понедельник,среда, начиная с 01.03.2011";
    // The bits are OR-ed in any order, but the names always come out Monday first and Sunday last.
    QTest::newRow("every 3rd week, Sunday last")
        << Rule(pkWeekly, 3, sun | mon | sat, 0)
        << "каждая 3-я неделя,понедельник,суббота,воскресенье, начиная с 01.03.2011";
    // With no weekday, a monthly rule reads NumDay as the day of the month and NumMonth as the
    // month step; a step of 1 reads "каждого месяца".
    QTest::newRow("monthly on a day") << Rule(pkMonthly, 15, 0, 1) << "15 числа каждого месяца, начиная с 01.03.2011";
    QTest::newRow("31st every 3rd month")
        << Rule(pkMonthly, 31, 0, 3) << "31 числа каждого 3-го месяца, начиная с 01.03.2011";
    // With a weekday set, NumDay is a zero-based ordinal: 1 reads "2 вторник", the second Tuesday,
    // and weekday 2 is Tuesday.
    QTest::newRow("second Tuesday every 2nd month up to a date")
        << Rule(pkMonthly, 1, 2, 2, march1, december31)
        << "2 вторник каждого 2-го месяца, начиная с 01.03.2011,  по 31.12.2011";
    // The last-weekday ordinal reads "Посл." in place of a number.
    QTest::newRow("last Friday monthly")
        << Rule(pkMonthly, kLastWeekdayOrdinal, 5, 1) << "Посл.  пятница каждого месяца, начиная с 01.03.2011";
    // For yearly rules NumMonth is a zero-based month index: 1 reads февраль, 2 март, 11 декабрь.
    QTest::newRow("yearly 29 February")
        << Rule(pkYearly, 29, 0, 1, QDate(2012, 2, 29)) << "месяц февраль, 29 числа, начиная с 29.02.2012";
    // NumDay 0 with weekday 1 reads "1 понедельник", the first Monday.
    QTest::newRow("yearly first Monday of March")
        << Rule(pkYearly, 0, 1, 2) << "месяц март, 1 понедельник, начиная с 01.03.2011";
    QTest::newRow("yearly last Sunday of December up to a date")
        << Rule(pkYearly, kLastWeekdayOrdinal, 7, 11, march1, QDate(2020, 1, 9))
        << "месяц декабрь, Посл.  воскресенье, начиная с 01.03.2011,  по 09.01.2020";
}

void TestPeriodicityText::text() {
    QFETCH(TPeriodicityRule, rule);
    QTEST(PeriodicityText(rule), "expected");
}

void TestPeriodicityText::monthAfterDayNumber_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    const char* const texts[] = {"каждого 13 января", "каждого 13 февраля", "каждого 13 марта",
                                 "каждого 13 апреля", "каждого 13 мая",     "каждого 13 июня",
                                 "каждого 13 июля",   "каждого 13 августа", "каждого 13 сентября",
                                 "каждого 13 октября", "каждого 13 ноября", "каждого 13 декабря"};
    // Each row is named by its own expected text, so a failure names the month.
    for (int month = 1; month <= 12; ++month)
        QTest::newRow(texts[month - 1]) << month << QString::fromUtf8(texts[month - 1]);
    // Month numbers outside 1..12 add nothing after the day number.
    QTest::newRow("no month 0") << 0 << "каждого 13 ";
    QTest::newRow("no month 13") << 13 << "каждого 13 ";
}

// A month after a day number takes the genitive, as the yearly page of the rule editor shows it.
void TestPeriodicityText::monthAfterDayNumber() {
    QFETCH(int, month);
    QTEST(QString(QStringLiteral("каждого 13 ") + GenitiveMonthName(month)), "expected");
    // The list is indexed from 0 while GenitiveMonthName takes 1..12, so month m matches list
    // entry m - 1; the check runs only for valid months.
    if (month >= 1 && month <= 12) QCOMPARE(GenitiveMonthNames().value(month - 1), GenitiveMonthName(month));
}

QTEST_GUILESS_MAIN(TestPeriodicityText)
#include "tst_periodicitytext.moc"
