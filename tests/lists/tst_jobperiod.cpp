/*
 * Checks the day-based period helpers of the job list. ChosenJobPeriods turns picker values into a
 * current span with neighbours of equal length. RelativeJobPeriods builds yesterday, today and
 * tomorrow, plus optional Monday and week spans. StartMoved and EndMoved repair a period after one
 * end changes. Periods are built as whole days through DateToDays, and the toString specialisation
 * lets a failing QCOMPARE print a period as two ISO dates joined by "..".
 */
#include <QtTest>

#include "lists/JobPeriod.h"

namespace {

TJobPeriod Span(QDate from, QDate to) { return {DateToDays(from), DateToDays(to)}; }
TJobPeriod Span(QDate day) { return Span(day, day); }
QDate March(int day) { return QDate(2027, 3, day); }

}  // namespace

Q_DECLARE_METATYPE(TJobPeriod)

namespace QTest {
// QTest frees the returned text with delete[], hence qstrdup.
template <>
char* toString(const TJobPeriod& period) {
    return qstrdup(qPrintable(FormatIsoDate(period.From) + QStringLiteral("..") + FormatIsoDate(period.To)));
}
}  // namespace QTest

class TestJobPeriod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosen_data();
    void chosen();
    void relative_data();
    void relative();
    void movingAnEnd_data();
    void movingAnEnd();
};

void TestJobPeriod::chosen_data() {
    QTest::addColumn<TJobPeriod>("chosen");
    QTest::addColumn<TJobPeriod>("previous");
    QTest::addColumn<TJobPeriod>("next");
    // Neighbours keep the chosen length of seven days, so the previous span runs back across the
    // end of a 28-day February.
    QTest::newRow("a week of March, February of 28 days")
        << Span(March(1), March(7)) << Span(QDate(2027, 2, 22), QDate(2027, 2, 28)) << Span(March(8), March(14));
    // In a leap year the previous seven days end on the leap day.
    QTest::newRow("a week of March in a leap year")
        << Span(QDate(2028, 3, 1), QDate(2028, 3, 7)) << Span(QDate(2028, 2, 23), QDate(2028, 2, 29))
        << Span(QDate(2028, 3, 8), QDate(2028, 3, 14));
    QTest::newRow("one day") << Span(March(10)) << Span(March(9)) << Span(March(11));
    // A four-day span gets four-day neighbours on both sides of the year change.
    QTest::newRow("across the new year")
        << Span(QDate(2027, 12, 30), QDate(2028, 1, 2)) << Span(QDate(2027, 12, 26), QDate(2027, 12, 29))
        << Span(QDate(2028, 1, 3), QDate(2028, 1, 6));
}

void TestJobPeriod::chosen() {
    QFETCH(TJobPeriod, chosen);
    // Times of day on the pickers do not stretch the periods.
    const TJobPagePeriods pages = ChosenJobPeriods(chosen.From + 0.75, chosen.To + 0.25);
    QCOMPARE(pages.Current, chosen);
    QTEST(pages.Previous, "previous");
    QTEST(pages.Next, "next");
    // Picker-chosen pages show neither the Monday nor the week span.
    QVERIFY(!pages.MondayShown);
    QVERIFY(!pages.WeekShown);
}

void TestJobPeriod::relative_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("mondayShown");
    QTest::addColumn<TJobPeriod>("monday");
    QTest::addColumn<TJobPeriod>("week");
    // The rows expect the week span to start the day after tomorrow and end on the first Sunday at
    // or after it. They expect the Monday span only on Friday and Saturday.
    QTest::newRow("Friday: next Monday, and the week is its Sunday")
        << March(5) << true << Span(March(8)) << Span(March(7));
    QTest::newRow("Saturday: next Monday, and the week is the next one")
        << March(6) << true << Span(March(8)) << Span(March(8), March(14));
    // A hidden Monday must still equal a default TJobPeriod, because relative() compares it in
    // every row.
    QTest::newRow("Wednesday: Friday to Sunday") << March(3) << false << TJobPeriod{} << Span(March(5), March(7));
    QTest::newRow("Sunday: Tuesday to Sunday") << March(7) << false << TJobPeriod{} << Span(March(9), March(14));
    QTest::newRow("Friday, the last day of the year")
        << QDate(2027, 12, 31) << true << Span(QDate(2028, 1, 3)) << Span(QDate(2028, 1, 2));
}

void TestJobPeriod::relative() {
    QFETCH(QDate, today);
    const TDateTime day = DateToDays(today);
    // 0.6 of a day is added, and the spans must still come out as whole days.
    const TJobPagePeriods pages = RelativeJobPeriods(day + 0.6);
    QCOMPARE(pages.Previous, Span(today.addDays(-1)));
    QCOMPARE(pages.Current, Span(today));
    QCOMPARE(pages.Next, Span(today.addDays(1)));
    QTEST(pages.MondayShown, "mondayShown");
    QTEST(pages.Monday, "monday");
    QVERIFY(pages.WeekShown);
    QTEST(pages.Week, "week");
}

void TestJobPeriod::movingAnEnd_data() {
    QTest::addColumn<bool>("startMoved");
    QTest::addColumn<TJobPeriod>("period");
    QTest::addColumn<TJobPeriod>("result");
    QTest::newRow("start within the period") << true << Span(March(3), March(7)) << Span(March(3), March(7));
    QTest::newRow("start on the end") << true << Span(March(7)) << Span(March(7));
    // A start moved past the end pushes the end to seven days after the new start.
    QTest::newRow("start after the end: the end a week later")
        << true << Span(March(9), March(7)) << Span(March(9), March(16));
    QTest::newRow("end within the period") << false << Span(March(1), March(5)) << Span(March(1), March(5));
    // An end moved before the start pulls the start to the day before the new end.
    QTest::newRow("end before the start: the start the day before")
        << false << Span(March(5), March(2)) << Span(March(1), March(2));
}

void TestJobPeriod::movingAnEnd() {
    QFETCH(bool, startMoved);
    QFETCH(TJobPeriod, period);
    QTEST(startMoved ? StartMoved(period) : EndMoved(period), "result");
}

QTEST_GUILESS_MAIN(TestJobPeriod)
#include "tst_jobperiod.moc"
