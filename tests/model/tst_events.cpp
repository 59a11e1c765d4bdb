#include <QtTest>

#include "model/DmMain.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

class TestEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { TClock::Reset(); }
    void windowCondition_data();
    void windowCondition();
    void countsOfToday_data();
    void countsOfToday();
};

void TestEvents::windowCondition_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("withYesterday");
    QTest::addColumn<QString>("condition");
    QTest::newRow("within a month") << QDate(2026, 3, 11) << 3 << false
                                    << "MonthEvent = 3 and DayEvent>=11 and DayEvent<=14";
    QTest::newRow("today only") << QDate(2026, 3, 11) << 0 << false
                                << "MonthEvent = 3 and DayEvent>=11 and DayEvent<=11";
    QTest::newRow("into the next month") << QDate(2026, 3, 30) << 3 << false
                                         << "(MonthEvent = 3 and DayEvent>=30) or (MonthEvent = 4 and DayEvent<=2)";
    QTest::newRow("across the year end") << QDate(2026, 12, 30) << 5 << false
                                         << "(MonthEvent = 12 and DayEvent>=30) or (MonthEvent = 1 and DayEvent<=4)";
    QTest::newRow("yesterday in the month before") << QDate(2027, 3, 1) << 0 << true
                                                   << "(MonthEvent = 2 and DayEvent>=28) or (MonthEvent = 3 and DayEvent<=1)";
}

void TestEvents::windowCondition() {
    QFETCH(QDate, today);
    QFETCH(int, daysAhead);
    QFETCH(bool, withYesterday);
    TClock::SetNow(DateToDays(today) + EncodeTime(9, 0));
    QTEST(TdmMain::BuildEventsWindowCondition(daysAhead, withYesterday), "condition");
}

void TestEvents::countsOfToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("counts");
    QTest::newRow("two birthdays, no holiday") << QDate(2026, 12, 31) << "2/0";
    QTest::newRow("one of each") << QDate(2027, 1, 1) << "1/1";
    QTest::newRow("nothing") << QDate(2027, 1, 2) << "0/0";
}

void TestEvents::countsOfToday() {
    TTestHome home;
    TdmMain& data = home.Data();
    const char* insert = "insert into Events (NameEvent, DayEvent, MonthEvent, YearEvent, TypeofEvent) "
                         "values (?, ?, ?, ?, ?)";
    data.ExecSQL(insert, {"Иванов", 31, 12, 1980, 1});
    data.ExecSQL(insert, {"Петров", 31, 12, 0, 1});
    data.ExecSQL(insert, {"Сидоров", 31, 1, 0, 1});
    data.ExecSQL(insert, {"Новый год", 1, 1, 0, 2});
    data.ExecSQL(insert, {"Смирнов", 1, 1, 1990, 1});
    QFETCH(QDate, today);
    TClock::SetNow(DateToDays(today) + EncodeTime(9, 0));
    QTEST(data.GetEventCountsText(), "counts");
}

QTEST_MAIN(TestEvents)
#include "tst_events.moc"
