/*
 * Checks that ApplySummaryPreset turns each period preset and a current moment into whole-day
 * start and end values, and that SummaryPresetTexts holds one text per preset in enum order.
 */
#include <QtTest>

#include "reports/SummaryPeriod.h"

// Lets TSummaryPreset be used as a QTest data column.
Q_DECLARE_METATYPE(TSummaryPreset)

// The period presets of the summary report, seen from various days.
class TestSummaryPeriod : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presetsGiveTheirDays_data();
    void presetsGiveTheirDays();
    void presetTextsFollowTheOrder();
};

void TestSummaryPeriod::presetsGiveTheirDays_data() {
    QTest::addColumn<TSummaryPreset>("preset");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    const QDate wed(2026, 3, 11);
    QTest::newRow("today") << TSummaryPreset::Today << wed << wed << wed;
    QTest::newRow("yesterday over a year end") << TSummaryPreset::Yesterday << QDate(2026, 1, 1)
                                               << QDate(2025, 12, 31) << QDate(2025, 12, 31);
    // Weeks run Monday to Sunday: a Wednesday, the Sunday and the Monday itself all give the same
    // week.
    QTest::newRow("this week, Wednesday") << TSummaryPreset::ThisWeek << wed << QDate(2026, 3, 9) << QDate(2026, 3, 15);
    QTest::newRow("this week, Sunday") << TSummaryPreset::ThisWeek << QDate(2026, 3, 15) << QDate(2026, 3, 9)
                                       << QDate(2026, 3, 15);
    QTest::newRow("this week, Monday") << TSummaryPreset::ThisWeek << QDate(2026, 3, 9) << QDate(2026, 3, 9)
                                       << QDate(2026, 3, 15);
    QTest::newRow("last week over a year end") << TSummaryPreset::LastWeek << QDate(2026, 1, 2)
                                               << QDate(2025, 12, 22) << QDate(2025, 12, 28);
    QTest::newRow("this month, leap February") << TSummaryPreset::ThisMonth << QDate(2028, 2, 10)
                                               << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    // From the 31st, last month is the whole previous month ending on its 28th, with no day
    // carried past that month's end.
    QTest::newRow("last month from March 31") << TSummaryPreset::LastMonth << QDate(2026, 3, 31)
                                              << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("last month from January") << TSummaryPreset::LastMonth << QDate(2026, 1, 15)
                                             << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    // Custom must leave both values untouched, which is why presetsGiveTheirDays starts from and
    // to at this same period.
    QTest::newRow("custom keeps the period") << TSummaryPreset::Custom << wed << QDate(2020, 5, 5) << QDate(2020, 6, 6);
}

void TestSummaryPeriod::presetsGiveTheirDays() {
    QFETCH(TSummaryPreset, preset);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    // from and to start at the custom period, so only presets that set them can change them.
    TDateTime from = DateToDays(QDate(2020, 5, 5));
    TDateTime to = DateToDays(QDate(2020, 6, 6));
    // The current moment carries a time of day, 17:45, and the last two checks prove that it never
    // leaks into from or to.
    ApplySummaryPreset(preset, DateToDays(today) + EncodeTime(17, 45), from, to);
    QCOMPARE(DaysToDate(from), start);
    QCOMPARE(DaysToDate(to), end);
    QCOMPARE(from, DateOf(from));
    QCOMPARE(to, DateOf(to));
}

void TestSummaryPeriod::presetTextsFollowTheOrder() {
    const QStringList texts = SummaryPresetTexts();
    // There is one text for each value from 0 up to Custom, so Custom must stay the last enum
    // value and each text sits at its preset's index.
    QCOMPARE(texts.size(), int(TSummaryPreset::Custom) + 1);
    QCOMPARE(texts.at(int(TSummaryPreset::ThisMonth)), QStringLiteral("Месяц текущий"));
    QCOMPARE(texts.at(int(TSummaryPreset::Custom)), QStringLiteral("Произвольный"));
}

QTEST_GUILESS_MAIN(TestSummaryPeriod)
#include "tst_summaryperiod.moc"
