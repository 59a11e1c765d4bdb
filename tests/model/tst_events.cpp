/*
 * Tests the dated events kept in the Events table as day, month, year (0 where none is given) and
 * type: the SQL window condition, today's counts by type, announcement lines ordered by distance
 * from today, listing by month range, id lists, deletion and the stored announcement date.
 * AddEvent inserts rows directly through ExecSQL, and SetToday fixes TClock at 9:00 of a chosen
 * day, which cleanup resets after each test. The rows cover month and year ends, 29 February in
 * common and leap years, and impossible dates.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "reminders/EventAnnouncement.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

class TestEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resets the clock after each test so a fixed today does not carry into the next.
    void cleanup() { TClock::Reset(); }
    void windowCondition_data();
    void windowCondition();
    void countsOfToday_data();
    void countsOfToday();
    void announcement_data();
    void announcement();
    void impossibleDatesAreLeftOut();
    void monthRangeList_data();
    void monthRangeList();
    void idListsAreChecked();
    void deleteEvent();
    void announcementDateRoundTrip();
};

namespace {

// Positional parameters in column order: day, month, year, type, name.
const char* const kInsertEvent = "insert into Events (DayEvent, MonthEvent, YearEvent, TypeofEvent, NameEvent) "
                                 "values (?, ?, ?, ?, ?)";

void AddEvent(TdmMain& data, int day, int month, int year, int type, const QString& name) {
    data.ExecSQL(QLatin1String(kInsertEvent), {day, month, year, type, name});
}

// 9:00 keeps the time well inside the chosen day.
void SetToday(const QDate& today) { TClock::SetNow(DateToDays(today) + EncodeTime(9, 0)); }

}  // namespace

void TestEvents::windowCondition_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("withYesterday");
    QTest::addColumn<QString>("condition");
    // Within one month the window is a single day range: the 11th plus 3 days gives DayEvent 11 to
    // 14.
    QTest::newRow("within a month") << QDate(2026, 3, 11) << 3 << false
                                    << "MonthEvent = 3 and DayEvent>=11 and DayEvent<=14";
    QTest::newRow("today only") << QDate(2026, 3, 11) << 0 << false
                                << "MonthEvent = 3 and DayEvent>=11 and DayEvent<=11";
    // 30 March plus 3 days ends on 2 April, so the condition splits into the rest of March and the
    // start of April.
    QTest::newRow("into the next month") << QDate(2026, 3, 30) << 3 << false
                                         << "(MonthEvent = 3 and DayEvent>=30) or (MonthEvent = 4 and DayEvent<=2)";
    // Yesterday moves the start back to the 29th; a week from 30 July ends on 6 August.
    QTest::newRow("30 July, a week and yesterday") << QDate(2011, 7, 30) << 7 << true
                                                   << "(MonthEvent = 7 and DayEvent>=29) or (MonthEvent = 8 and DayEvent<=6)";
    // The month wraps from 12 to 1 at the year end.
    QTest::newRow("across the year end") << QDate(2026, 12, 30) << 5 << false
                                         << "(MonthEvent = 12 and DayEvent>=30) or (MonthEvent = 1 and DayEvent<=4)";
    // Yesterday of 1 March is the last day of February, the 28th in a common year.
    QTest::newRow("yesterday in the month before") << QDate(2027, 3, 1) << 0 << true
                                                   << "(MonthEvent = 2 and DayEvent>=28) or (MonthEvent = 3 and DayEvent<=1)";
    // 29 February is announced on 28 February of a common year, so the window takes it then.
    QTest::newRow("ends on 28 February of a common year") << QDate(2027, 2, 27) << 1 << false
                                                           << "MonthEvent = 2 and DayEvent>=27 and DayEvent<=29";
    // In a leap year 29 February is its own day, so the window stops at 28.
    QTest::newRow("ends on 28 February of a leap year") << QDate(2028, 2, 27) << 1 << false
                                                         << "MonthEvent = 2 and DayEvent>=27 and DayEvent<=28";
    // 40 days from 30 March reach 9 May, and April in between is taken by month alone.
    QTest::newRow("longer than a month") << QDate(2026, 3, 30) << 40 << false
                                         << "(MonthEvent = 3 and DayEvent>=30) or (MonthEvent = 4) or "
                                            "(MonthEvent = 5 and DayEvent<=9)";
    // A window of a year or more takes every event.
    QTest::newRow("a whole year") << QDate(2026, 3, 30) << 400 << false << "1=1";
}

void TestEvents::windowCondition() {
    QFETCH(QDate, today);
    QFETCH(int, daysAhead);
    QFETCH(bool, withYesterday);
    SetToday(today);
    // The condition depends only on the clock, so no base is opened.
    QTEST(TdmMain::BuildEventsWindowCondition(daysAhead, withYesterday), "condition");
}

void TestEvents::countsOfToday_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("counts");
    // On 31 December the two type-1 events of that day count, with or without a year; the one on
    // 31 January does not.
    QTest::newRow("two birthdays, no holiday") << QDate(2026, 12, 31) << "2/0";
    QTest::newRow("one of each") << QDate(2027, 1, 1) << "1/1";
    QTest::newRow("nothing") << QDate(2027, 1, 2) << "0/0";
    // In a common year the 29 February event counts on the 28th.
    QTest::newRow("29 February on 28 February of a common year") << QDate(2027, 2, 28) << "1/0";
    // In a leap year it waits for the 29th, so the 28th is empty.
    QTest::newRow("28 February of a leap year") << QDate(2028, 2, 28) << "0/0";
}

void TestEvents::countsOfToday() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddEvent(data, 31, 12, 1980, 1, "Иванов");
    AddEvent(data, 31, 12, 0, 1, "Петров");
    AddEvent(data, 31, 1, 0, 1, "Сидоров");
    AddEvent(data, 1, 1, 0, 2, "Новый год");
    AddEvent(data, 1, 1, 1990, 1, "Смирнов");
    AddEvent(data, 29, 2, 1996, 1, "Морозов");
    QFETCH(QDate, today);
    SetToday(today);
    // The text is the type-1 count and the type-2 count separated by a slash.
    QTEST(data.GetEventCountsText(), "counts");
}

void TestEvents::announcement_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("withYesterday");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("lines");
    // The event with a year gets an anniversary count; the one on 7 August lies a day past the
    // window and is left out.
    QTest::newRow("30 July, a week and yesterday")
        << QDate(2011, 7, 30) << 7 << true << 1
        << QStringList{"Вчера (29.07 пт) Петров",          "Сегодня (30.07 сб) Юбилей фирмы (40-я годовщина)",
                       "Завтра (31.07 вс) Сидоров",        "Через 3 дня (02.08 вт) Смирнов",
                       "Через 5 дней (04.08 чт) Кузнецов", "Через 7 дней (06.08 сб) Попов"};
    // The day word follows Russian number agreement: 21 takes the singular form, 23 the few form,
    // 18 and 25 the many form.
    QTest::newRow("three weeks ahead: the word follows the number")
        << QDate(2011, 7, 10) << 25 << false << 1
        << QStringList{"Через 18 дней (28.07 чт) Соколов", "Через 19 дней (29.07 пт) Петров",
                       "Через 20 дней (30.07 сб) Юбилей фирмы (40-я годовщина)", "Через 21 день (31.07 вс) Сидоров",
                       "Через 23 дня (02.08 вт) Смирнов", "Через 25 дней (04.08 чт) Кузнецов"};
    QTest::newRow("the other type") << QDate(2011, 7, 30) << 7 << true << 2
                                    << QStringList{"Сегодня (30.07 сб) Праздник"};
    // Type 5 gives the same lines as type 1.
    QTest::newRow("a type other than 2 means 1") << QDate(2011, 7, 31) << 0 << false << 5
                                                 << QStringList{"Сегодня (31.07 вс) Сидоров"};
    // 3 January is 4 days ahead across the year end, and its anniversary is counted in the year
    // that day falls in: 2027 − 2000 = 27.
    QTest::newRow("3 January seen on 30 December")
        << QDate(2026, 12, 30) << 7 << false << 1
        << QStringList{"Сегодня (30.12 ср) Фёдоров", "Завтра (31.12 чт) Новиков",
                       "Через 4 дня (03.01 вс) Михайлов (27-я годовщина)"};
    QTest::newRow("31 December seen on 1 January") << QDate(2027, 1, 1) << 0 << true << 1
                                                   << QStringList{"Вчера (31.12 чт) Новиков"};
    // In a common year the 29 February event is shown as today on the 28th, and 1 March follows as
    // tomorrow.
    QTest::newRow("29 February on 28 February of a common year")
        << QDate(2027, 2, 28) << 1 << false << 1
        << QStringList{"Сегодня (28.02 вс) Морозов (31-я годовщина)", "Завтра (01.03 пн) Волков"};
    QTest::newRow("29 February the day before, in a common year")
        << QDate(2027, 2, 27) << 1 << false << 1 << QStringList{"Завтра (28.02 вс) Морозов (31-я годовщина)"};
    // In a leap year the event keeps its own date 29.02, and the anniversary is 32.
    QTest::newRow("29 February in a leap year") << QDate(2028, 2, 28) << 1 << false << 1
                                                << QStringList{"Завтра (29.02 вт) Морозов (32-я годовщина)"};
    QTest::newRow("yesterday was 28 February") << QDate(2027, 3, 1) << 0 << true << 1
                                               << QStringList{"Вчера (28.02 вс) Морозов (31-я годовщина)",
                                                              "Сегодня (01.03 пн) Волков"};
    // 31 April does not exist and is dropped, while 1 May in the same window stays.
    QTest::newRow("31 April left out, the others shown") << QDate(2027, 4, 30) << 3 << false << 1
                                                        << QStringList{"Завтра (01.05 сб) Егоров"};
}

void TestEvents::announcement() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Inserted out of date order: the lines come by their distance from today.
    AddEvent(data, 3, 1, 2000, 1, "Михайлов");
    AddEvent(data, 6, 8, 0, 1, "Попов");
    AddEvent(data, 4, 8, 0, 1, "Кузнецов");
    AddEvent(data, 2, 8, 0, 1, "Смирнов");
    AddEvent(data, 7, 8, 0, 1, "Васильев");
    AddEvent(data, 31, 7, 0, 1, "Сидоров");
    AddEvent(data, 30, 7, 1971, 1, "Юбилей фирмы");
    AddEvent(data, 30, 7, 0, 2, "Праздник");
    AddEvent(data, 29, 7, 0, 1, "Петров");
    AddEvent(data, 28, 7, 0, 1, "Соколов");
    AddEvent(data, 31, 12, 0, 1, "Новиков");
    AddEvent(data, 30, 12, 0, 1, "Фёдоров");
    AddEvent(data, 1, 1, 0, 2, "Новый год");
    AddEvent(data, 1, 3, 0, 1, "Волков");
    AddEvent(data, 29, 2, 1996, 1, "Морозов");
    AddEvent(data, 31, 4, 0, 1, "Ошибка");
    AddEvent(data, 1, 5, 0, 1, "Егоров");
    QFETCH(QDate, today);
    QFETCH(int, daysAhead);
    QFETCH(bool, withYesterday);
    QFETCH(int, type);
    SetToday(today);
    // OpenEventsWhere selects the rows in the window; BuildEventAnnouncements turns them into
    // lines relative to the clock.
    auto events = data.OpenEventsWhere(nullptr, type, withYesterday, daysAhead);
    QStringList lines;
    // INT_MIN lets the first line pass; each later DateDiff must not be smaller, so yesterday's -1
    // comes before today's 0.
    int lastDiff = INT_MIN;
    for (const TEventAnnouncementRow& row : BuildEventAnnouncements(*events, TClock::Now(), withYesterday)) {
        lines << row.NameEvent;
        QVERIFY(row.DateDiff >= lastDiff);
        lastDiff = row.DateDiff;
    }
    QTEST(lines, "lines");
}

void TestEvents::impossibleDatesAreLeftOut() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Day 30 of February, day 0, month 13, negative values and a row with no date at all must each
    // be skipped without an error.
    AddEvent(data, 30, 2, 0, 1, "30 февраля");
    AddEvent(data, 0, 5, 0, 1, "нулевой день");
    AddEvent(data, 1, 13, 0, 1, "13 месяц");
    AddEvent(data, -1, -1, 0, 1, "отрицательные");
    AddEvent(data, 1, 5, 2020, 1, "Егоров");
    data.ExecSQL(QStringLiteral("insert into Events (NameEvent) values ('пустое')"));
    // An empty id list opens every event.
    auto events = data.OpenEvents(QString());
    // At noon on 30 April only 1 May remains, one day ahead, with 2027 − 2020 = 7 years.
    const auto rows = BuildEventAnnouncements(*events, EncodeDate(2027, 4, 30) + EncodeTime(12, 0), false);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].NameEvent, QStringLiteral("Завтра (01.05 сб) Егоров (7-я годовщина)"));
    QCOMPARE(rows[0].DateDiff, 1);
}

void TestEvents::monthRangeList_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("names");
    // The two 5 July events come Б then В, the reverse of their insertion, and both come before 1
    // August; September lies outside the range.
    QTest::newRow("type 1, July to August") << 1 << 7 << 8 << QStringList{"Б", "В", "А"};
    QTest::newRow("type 0 means 1") << 0 << 8 << 8 << QStringList{"А"};
    QTest::newRow("type 2") << 2 << 1 << 12 << QStringList{"Праздник"};
    // A start month after the end month gives no rows rather than wrapping across the year end.
    QTest::newRow("start after the end") << 1 << 8 << 7 << QStringList{};
}

void TestEvents::monthRangeList() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddEvent(data, 1, 8, 0, 1, "А");
    AddEvent(data, 5, 7, 0, 1, "В");
    AddEvent(data, 5, 7, 0, 1, "Б");
    AddEvent(data, 5, 9, 0, 1, "Г");
    AddEvent(data, 5, 7, 0, 2, "Праздник");
    QFETCH(int, type);
    QFETCH(int, from);
    QFETCH(int, to);
    auto rows = data.OpenEventsOfMonths(nullptr, type, from, to);
    // Each row has five fields, IDEvent among them.
    QCOMPARE(rows->FieldCount(), 5);
    QVERIFY(rows->HasField(QStringLiteral("IDEvent")));
    QStringList names;
    // Reading starts at the current row without calling First.
    for (; !rows->Eof(); rows->Next()) names << rows->AsString(QStringLiteral("NameEvent"));
    QTEST(names, "names");
}

void TestEvents::idListsAreChecked() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddEvent(data, 1, 1, 0, 1, "первое");
    AddEvent(data, 2, 1, 0, 1, "второе");
    AddEvent(data, 3, 1, 0, 1, "третье");
    // A comma-separated id list selects just those events, whatever their order in the list.
    QCOMPARE(data.OpenEvents(QStringLiteral("3,1"))->RecordCount(), 2);
    QCOMPARE(data.OpenEvents(QString())->RecordCount(), 3);
    // This list holds more than ids and commas, and opening it throws EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, data.OpenEvents(QStringLiteral("1) or (1=1")));
}

void TestEvents::deleteEvent() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddEvent(data, 1, 1, 0, 1, "первое");
    AddEvent(data, 2, 1, 0, 1, "второе");
    // True when a row was deleted; the second call finds nothing and returns false without an
    // error prompt.
    QVERIFY(data.DeleteEvent(1));
    QVERIFY(!data.DeleteEvent(1));
    QCOMPARE(data.OpenEvents(QString())->RecordCount(), 1);
    QVERIFY(home.Prompt.Errors.isEmpty());
    // Neither call leaves a transaction open.
    QCOMPARE(data.TransactionLevel(), 0);
}

void TestEvents::announcementDateRoundTrip() {
    TTestHome home;
    TdmMain& data = home.Data();
    // 0.0 when no date has been stored.
    QCOMPARE(data.GetShowEventsDate(), 0.0);
    const TDateTime today = EncodeDate(2026, 12, 13);
    // The time of day is dropped: 10:30 reads back as the bare date.
    data.SetShowEventsDate(today + EncodeTime(10, 30));
    QCOMPARE(data.GetShowEventsDate(), today);
    // The change counter before saving the same date again; equal afterwards means nothing was
    // written.
    const int changes = data.SelectValue(QStringLiteral("select total_changes()")).toInt();
    data.SetShowEventsDate(today);
    QCOMPARE(data.SelectValue(QStringLiteral("select total_changes()")).toInt(), changes);
    data.SetShowEventsDate(today + 1);
    QCOMPARE(data.GetShowEventsDate(), today + 1);
    // The later date replaced the row under seld instead of adding a second one.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='seld'")).toInt(), 1);
    // A base that cannot take the date only announces again.
    SKIP_ON_SERVER("a read-only base is a file the user may not write; on a server it is the login's rights");
    // Reopened read-only, the base refuses the next save.
    QVERIFY(home.ReopenReadOnly());
    data.SetShowEventsDate(today + 2);
    // The refused save leaves the earlier date and puts no error on the prompt.
    QCOMPARE(data.GetShowEventsDate(), today + 1);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

QTEST_MAIN(TestEvents)
#include "tst_events.moc"
