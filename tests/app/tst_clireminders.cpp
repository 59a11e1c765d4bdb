/*
 * Drives the reminder and yearly-event commands with the clock fixed at 5 March 2027, 14:30, set
 * by init before each test and undone by cleanup, so due lists and ranges come out the same on
 * every run. Fixtures are inserted directly with InsertRow and AddEvent, including dates the
 * commands themselves refuse such as 31 April. The command then runs in process through Run, and
 * its JSON or plain output and the stored rows are compared with fixed expectations. Where the
 * real program is started with StartZaro, the base is checked only after every process has ended.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/cli/CommandLine.h"
#include "storage/Clock.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// Reminders and yearly events on the command line: the lists, the due list, the days of a range
// with their anniversaries, and the dates refused.
class TestCliReminders : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void remindersInTimeOrderAndTheDueOnes();
    void remindAddAndDelete();
    void eventsAddSetDeleteAndList();
    void eventsOfARange_data();
    void eventsOfARange();
    void wrongCallsChangeNothing_data();
    void wrongCallsChangeNothing();
    void twoProgramsAtOnceBothLand();

  private:
    using TResult = TCliResult;
    TResult Run(TTestHome& home, QStringList arguments);
};

namespace {

// A day number: adding 1 gives the next day and adding EncodeTime gives a moment within the day,
// e.g. kToday + 1 + EncodeTime(9, 15) is 6 March 2027 09:15.
const TDateTime kToday = DateToDays(QDate(2027, 3, 5));

QJsonArray JsonList(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// Goes through QVariant so numbers and booleans compare as text: a year of 1996 becomes "1996",
// true becomes "true", and a missing key becomes an empty string.
QStringList Values(const QJsonArray& rows, const char* key) {
    QStringList values;
    for (const auto& row : rows)
        values << row.toObject()[QLatin1String(key)].toVariant().toString();
    return values;
}

int Count(TdmMain& data, const QString& table) {
    return data.SelectValue(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// A year of 0 stores an event without a year; the listings then show it as "15.03", with no year
// and no anniversary.
int AddEvent(TdmMain& data, int day, int month, int year, const QString& name, int type = 1) {
    return InsertRow(data, "Events",
                     {{"DayEvent", day},
                      {"MonthEvent", month},
                      {"YearEvent", year},
                      {"NameEvent", name},
                      {"TypeofEvent", type}});
}

std::unique_ptr<QProcess> StartZaro(const TTestHome& home, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    // --home comes first so the real program opens the base the test filled; the caller waits for
    // the process.
    process->start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path()} + arguments);
    return process;
}

}  // namespace

TestCliReminders::TResult TestCliReminders::Run(TTestHome& home, QStringList arguments) {
    return RunCommandLine(home, arguments);
}

void TestCliReminders::init() {
    // Runs before every test and every data row, so the reminders' "now" is always 14:30 on
    // kToday.
    TClock::SetNow(kToday + EncodeTime(14, 30));
}

void TestCliReminders::cleanup() {
    // Puts the real clock back after each test, so the fixed time never outlives the test that set
    // it.
    TClock::Reset();
}

void TestCliReminders::remindersInTimeOrderAndTheDueOnes() {
    TTestHome home;
    TdmMain& data = home.Data();
    // The job gives the reminder tied to it a text of its own, since that reminder is stored with
    // none.
    const int job =
        InsertRow(data, "Job", {{"PlanJob", "Совещание"}, {"JobDate", kToday}, {"RemindFor", 2}});
    auto remind = [&](TDateTime moment, const QVariant& text, const QVariant& jobId = QVariant()) {
        return InsertRow(data, "Reminder",
                         {{"DateTimeReminder", moment}, {"TextReminder", text}, {"FIDJob", jobId}});
    };
    // Inserted out of time order, so the listing's order cannot come from the ids.
    const int evening = remind(kToday + EncodeTime(23, 0), "Полить цветы");
    const int tomorrow = remind(kToday + 1 + EncodeTime(0, 1), "Забрать документы");
    const int ofJob = remind(kToday + EncodeTime(9, 45), QVariant(), job);
    const int morning = remind(kToday + EncodeTime(8, 0), "Позвонить маме");
    const int missed = remind(kToday - 1 + EncodeTime(18, 0), "Продлить страховку");

    const TResult all = Run(home, {"reminders", "--json"});
    QCOMPARE(all.Code, 0);
    const QJsonArray rows = JsonList(all.Out);
    // Sorted by moment: the one missed on 4 March at 18:00, then 08:00, 09:45 and 23:00 today,
    // then 6 March at 00:01.
    QCOMPARE(Values(rows, "idReminder"),
             (QStringList{QString::number(missed), QString::number(morning), QString::number(ofJob),
                          QString::number(evening), QString::number(tomorrow)}));
    // The job's reminder has no text, so its listed text is the job's PlanJob, "Совещание".
    QCOMPARE(Values(rows, "CalcTextRemind"),
             (QStringList{"Продлить страховку", "Позвонить маме", "Совещание", "Полить цветы",
                          "Забрать документы"}));
    // A reminder with no job lists FIDJob as 0, not null.
    QCOMPARE(Values(rows, "FIDJob"), (QStringList{"0", "0", QString::number(job), "0", "0"}));
    QCOMPARE(rows[2].toObject()["DateTimeReminder"].toString(), QStringLiteral("2027-03-05 09:45"));

    // At 14:30 the evening's reminder is loaded but not yet due, tomorrow's is not loaded at all.
    const TResult due = Run(home, {"reminders", "--due"});
    QCOMPARE(due.Code, 0);
    // At 14:30 only moments not later than now are due, which leaves the three up to 09:45; a
    // reminder tied to a job ends with two spaces and "(дело <job id>)".
    QCOMPARE(due.Out, QStringLiteral("#%1 04.03.2027 18:00 Продлить страховку\n"
                                     "#%2 05.03.2027 08:00 Позвонить маме\n"
                                     "#%3 05.03.2027 09:45 Совещание  (дело %4)\n")
                          .arg(missed)
                          .arg(morning)
                          .arg(ofJob)
                          .arg(job));
    // The program lists the same as the command does in process.
    auto zaro = StartZaro(home, {"reminders", "--json"});
    QVERIFY(zaro->waitForFinished(30000));
    QCOMPARE(zaro->exitCode(), 0);
    // The real program's JSON must match the in-process run byte for byte.
    QCOMPARE(QString::fromUtf8(zaro->readAllStandardOutput()), all.Out);
}

void TestCliReminders::remindAddAndDelete() {
    TTestHome home;
    TdmMain& data = home.Data();
    const TResult added =
        Run(home, {"remind", "add", "--at", "06.03.2027 09:15", "--text", "Отправить отчёт"});
    QVERIFY2(added.Code == 0, qPrintable(added.Err));
    const int id = added.Out.trimmed().toInt();
    QVERIFY(id > 0);
    QCOMPARE(
        data.SelectValue("select TextReminder from Reminder where idReminder=?", {id}).toString(),
        QStringLiteral("Отправить отчёт"));
    QCOMPARE(data.SelectValue("select DateTimeReminder from Reminder where idReminder=?", {id})
                 .toDouble(),
             kToday + 1 + EncodeTime(9, 15));
    // A reminder added on the command line has no job.
    QVERIFY(data.SelectValue("select FIDJob from Reminder where idReminder=?", {id}).isNull());
    QCOMPARE(Run(home, {"remind", "delete", QString::number(id)}).Code, 0);
    QCOMPARE(Count(data, "Reminder"), 0);

    // Deleting a job's reminder takes the job's lead time with it.
    const int job =
        InsertRow(data, "Job", {{"PlanJob", "Совещание"}, {"JobDate", kToday}, {"RemindFor", 2}});
    const int ofJob = InsertRow(data, "Reminder", {{"DateTimeReminder", kToday}, {"FIDJob", job}});
    const TResult deleted = Run(home, {"remind", "delete", QString::number(ofJob)});
    QVERIFY2(deleted.Code == 0, qPrintable(deleted.Err));
    QCOMPARE(Count(data, "Reminder"), 0);
    // The job's RemindFor is cleared along with the reminder, so the job no longer asks for one.
    QVERIFY(data.SelectValue("select RemindFor from Job where IDJob=?", {job}).isNull());
}

void TestCliReminders::eventsAddSetDeleteAndList() {
    TTestHome home;
    TdmMain& data = home.Data();
    // 29 February is accepted only with a leap year; 1996 is one.
    const TResult leap = Run(home, {"event", "add", "--day", "29", "--month", "2", "--year", "1996",
                                    "--name", "Юбилей фирмы", "--type", "2"});
    QVERIFY2(leap.Code == 0, qPrintable(leap.Err));
    const int second =
        Run(home, {"event", "add", "--day", "15", "--month", "3", "--name", "Борис"}).Out.toInt();
    const int first = Run(home, {"event", "add", "--day", "15", "--month", "3", "--name", "Анна",
                                 "--year", "1971"})
                          .Out.toInt();
    // 31 April can only be put in directly, since the command refuses it, as the refused calls
    // below show.
    const int broken = AddEvent(data, 31, 4, 0, "Неверная дата");
    QVERIFY(second > 0 && first > 0);

    const QJsonArray rows = JsonList(Run(home, {"events", "--json"}).Out);
    // Ordered by date within the year (29.02, 15.03, 31.04), with Анна before Борис on the same
    // day although Борис was added first.
    QCOMPARE(Values(rows, "NameEvent"),
             (QStringList{"Юбилей фирмы", "Анна", "Борис", "Неверная дата"}));
    QCOMPARE(Values(rows, "TypeofEvent"), (QStringList{"2", "1", "1", "1"}));
    QCOMPARE(Values(rows, "YearEvent"), (QStringList{"1996", "1971", "0", "0"}));
    // DateValid is false only for the stored 31 April.
    QCOMPARE(Values(rows, "DateValid"), (QStringList{"true", "true", "true", "false"}));
    QCOMPARE(Values(JsonList(Run(home, {"events", "--type", "2", "--json"}).Out), "NameEvent"),
             QStringList{"Юбилей фирмы"});
    // Type 1 leaves out the type-2 event. An event with a year shows dd.MM.yyyy, one without shows
    // dd.MM, and an impossible date is still listed, with "  — такой даты нет" appended.
    QCOMPARE(Run(home, {"events", "--type", "1"}).Out,
             QStringLiteral("#%1 15.03.1971 Анна  (тип 1)\n#%2 15.03 Борис  (тип 1)\n#%3 31.04 "
                            "Неверная дата  (тип 1)"
                            "  — такой даты нет\n")
                 .arg(first)
                 .arg(second)
                 .arg(broken));

    const TResult set =
        Run(home, {"event", "set", QString::number(second), "--day", "16", "--year", "1980"});
    QVERIFY2(set.Code == 0, qPrintable(set.Err));
    // Only the day and the year change; month and name keep their values. The SQL joins the plain
    // numbers, hence "16.3", not "16.03".
    QCOMPARE(data.SelectValue(
                     "select DayEvent || '.' || MonthEvent || '.' || YearEvent || ' ' || NameEvent "
                     "from Events where IDEvent=?",
                     {second})
                 .toString(),
             QStringLiteral("16.3.1980 Борис"));
    // A stored impossible date does not stand in the way of a new name.
    QCOMPARE(Run(home, {"event", "set", QString::number(broken), "--name", "Исправить"}).Code, 0);
    QCOMPARE(Run(home, {"event", "delete", QString::number(first)}).Code, 0);
    QCOMPARE(Count(data, "Events"), 3);
    // No row means SelectValue returns an invalid QVariant.
    QVERIFY(!data.SelectValue("select 1 from Events where IDEvent=?", {first}).isValid());
}

void TestCliReminders::eventsOfARange_data() {
    // Each expected entry is the ISO date, the name and, for an event with a year, the
    // anniversary. E.g. Выпуск of 30.12.1990 falls on 30.12.2026 as the 36th; Високосный, with no
    // year, shows on 28 February in 2027 and on 29 February in 2028.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("days");
    QTest::newRow("across the new year")
        << "28.12.2026"
        << "05.01.2027" << QStringList{"2026-12-30 Выпуск 36", "2027-01-03 Свадьба 27"};
    QTest::newRow("29 February in a common year")
        << "27.02.2027"
        << "01.03.2027" << QStringList{"2027-02-28 Високосный"};
    QTest::newRow("29 February in a leap year")
        << "29.02.2028"
        << "29.02.2028" << QStringList{"2028-02-29 Високосный"};
    // Over two years every event appears once a year, Лето without a number since it has no year;
    // the stored 31 April never appears.
    QTest::newRow("two years") << "01.06.2027"
                               << "30.06.2028"
                               << QStringList{"2027-06-15 Лето", "2027-12-30 Выпуск 37",
                                              "2028-01-03 Свадьба 28", "2028-02-29 Високосный",
                                              "2028-06-15 Лето"};
    // ISO dates are accepted for the range as well as dd.MM.yyyy.
    QTest::newRow("one day, ISO dates") << "2027-06-15"
                                        << "2027-06-15" << QStringList{"2027-06-15 Лето"};
    QTest::newRow("nothing") << "01.05.2027"
                             << "31.05.2027" << QStringList{};
}

void TestCliReminders::eventsOfARange() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, days);
    TTestHome home;
    TdmMain& data = home.Data();
    AddEvent(data, 30, 12, 1990, "Выпуск", 2);
    AddEvent(data, 3, 1, 2000, "Свадьба");
    AddEvent(data, 29, 2, 0, "Високосный");
    AddEvent(data, 31, 4, 0, "Неверная дата");
    AddEvent(data, 15, 6, 0, "Лето");
    const TResult result = Run(home, {"events", "--from", from, "--to", to, "--json"});
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    QStringList shown;
    for (const auto& value : JsonList(result.Out)) {
        const QJsonObject row = value.toObject();
        // "Anniversary" is present only for events with a year, so Лето and Високосный end after
        // their names.
        shown << row["Date"].toString() + ' ' + row["NameEvent"].toString() +
                     (row.contains("Anniversary")
                          ? ' ' + QString::number(row["Anniversary"].toInt())
                          : QString());
    }
    QCOMPARE(shown, days);
    // In plain text the years read as an ordinal: "(36-я годовщина)".
    const TResult plain = Run(home, {"events", "--from", from, "--to", to});
    QVERIFY2(plain.Code == 0, qPrintable(plain.Err));
    // Every numbered entry must appear in plain text as " (N-я годовщина)", e.g. " (36-я
    // годовщина)" for Выпуск in 2026.
    for (const QString& day : days) {
        bool numbered = false;
        const int years = day.section(' ', -1).toInt(&numbered);
        if (numbered) QVERIFY2(plain.Out.contains(QString(" (%1-я годовщина)").arg(years)), qPrintable(plain.Out));
    }
    // A digit directly followed by " годовщина" would mean the ordinal ending was missing
    // somewhere.
    QVERIFY(!plain.Out.contains(QRegularExpression("\\d годовщина")));
}

void TestCliReminders::wrongCallsChangeNothing_data() {
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Code 1 is for values that parse but name no real date or no existing record; code 2 is for
    // calls that cannot be parsed or break the option rules. Each message is a prefix of the error
    // text.
    QTest::newRow("day not in the month")
        << QStringList{"event", "add", "--day", "31", "--month", "2", "--name", "Н"} << 1
        << "Дня 31.02 нет в календаре.";
    QTest::newRow("month 13") << QStringList{"event",   "add", "--day",  "1",
                                             "--month", "13",  "--name", "Н"}
                              << 1 << "Месяца 13 нет: месяц от 1 до 12.";
    QTest::newRow("day 0") << QStringList{"event",   "add", "--day",  "0",
                                          "--month", "1",   "--name", "Н"}
                           << 1 << "Дня 00.01 нет в календаре.";
    QTest::newRow("29 February of a common year")
        << QStringList{"event", "add",    "--day", "29",     "--month",
                       "2",     "--year", "2001",  "--name", "Н"}
        << 1 << "В 2001 году нет 29 февраля.";
    // The fixture event is 31 January, so changing only the month to 4 would yield 31 April and is
    // refused.
    QTest::newRow("set makes 31 April") << QStringList{"event", "set", "EVENT", "--month", "4"} << 1
                                        << "Дня 31.04 нет в календаре.";
    QTest::newRow("set unknown event")
        << QStringList{"event", "set", "99", "--name", "Н"} << 1 << "Событие 99 не найдено.";
    QTest::newRow("delete unknown event")
        << QStringList{"event", "delete", "99"} << 1 << "Событие 99 не найдено.";
    QTest::newRow("delete unknown reminder")
        << QStringList{"remind", "delete", "99"} << 1 << "Напоминание 99 не найдено.";
    QTest::newRow("day not a number")
        << QStringList{"event", "add", "--day", "первое", "--month", "1", "--name", "Н"} << 2
        << "Неверный вызов";
    QTest::newRow("type 3") << QStringList{"event", "add",    "--day", "1",      "--month",
                                           "1",     "--name", "Н",     "--type", "3"}
                            << 2 << "Неверный вызов";
    // An event's type can be given on add but not changed by set.
    QTest::newRow("type is not changed")
        << QStringList{"event", "set", "EVENT", "--type", "2"} << 2 << "Неверный вызов";
    QTest::newRow("add without a name")
        << QStringList{"event", "add", "--day", "1", "--month", "1"} << 2 << "Неверный вызов";
    QTest::newRow("impossible moment")
        << QStringList{"remind", "add", "--at", "31.02.2027 09:00", "--text", "Т"} << 2
        << "Неверный вызов";
    QTest::newRow("moment without time")
        << QStringList{"remind", "add", "--at", "05.03.2027", "--text", "Т"} << 2
        << "Неверный вызов";
    QTest::newRow("reminder without text")
        << QStringList{"remind", "add", "--at", "05.03.2027 10:00", "--text", " "} << 2
        << "Неверный вызов";
    QTest::newRow("range without its end")
        << QStringList{"events", "--from", "01.02.2027"} << 2 << "Неверный вызов";
    QTest::newRow("range backwards")
        << QStringList{"events", "--from", "05.03.2027", "--to", "01.03.2027"} << 2
        << "Неверный вызов";
}

void TestCliReminders::wrongCallsChangeNothing() {
    QFETCH(QStringList, call);
    QFETCH(int, code);
    QFETCH(QString, message);
    TTestHome home;
    TdmMain& data = home.Data();
    const int event = AddEvent(data, 31, 1, 0, "Новый год по-старому");
    InsertRow(data, "Reminder", {{"DateTimeReminder", kToday}, {"TextReminder", "Позвонить"}});
    // EVENT stands for the fixture event's id wherever a row names it.
    call.replaceInStrings(QStringLiteral("EVENT"), QString::number(event));
    const TResult result = Run(home, call);
    QCOMPARE(result.Code, code);
    QVERIFY2(result.Err.startsWith(message), qPrintable(result.Err));
    QCOMPARE(result.Out, QString());
    // The fixture event must read the same after the refused call; the counts then show nothing
    // was added or removed.
    QCOMPARE(
        data.SelectValue("select DayEvent || '.' || MonthEvent || ' ' || NameEvent from Events")
            .toString(),
        QStringLiteral("31.1 Новый год по-старому"));
    QCOMPARE(Count(data, "Events"), 1);
    QCOMPARE(Count(data, "Reminder"), 1);
}

void TestCliReminders::twoProgramsAtOnceBothLand() {
    TTestHome home;
    TdmMain& data = home.Data();
    const QString event = QString::number(AddEvent(data, 1, 5, 0, "Праздник"));
    const QString gone = QString::number(
        InsertRow(data, "Reminder", {{"DateTimeReminder", kToday}, {"TextReminder", "Старое"}}));
    // Two calls change different fields of the same event, and the reminder calls add two and
    // delete one, all at once.
    const QList<QStringList> calls{
        {"event", "set", event, "--name", "Праздник весны"},
        {"event", "set", event, "--year", "1890"},
        {"event", "add", "--day", "9", "--month", "5", "--name", "День Победы"},
        {"event", "add", "--day", "12", "--month", "6", "--name", "День России"},
        {"remind", "add", "--at", "06.03.2027 10:00", "--text", "Первое"},
        {"remind", "add", "--at", "06.03.2027 11:00", "--text", "Второе"},
        {"remind", "delete", gone},
    };
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QStringList& call : calls) programs.push_back(StartZaro(home, call));
    for (auto& program : programs) {
        QVERIFY(program->waitForFinished(60000));
        QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
    }
    // Both the name and the year set by separate processes must be in the row.
    QCOMPARE(data.SelectValue("select NameEvent || ' ' || YearEvent from Events where IDEvent=?",
                              {event})
                 .toString(),
             QStringLiteral("Праздник весны 1890"));
    QCOMPARE(Count(data, "Events"), 3);
    // Listing the texts in time order shows the two new reminders in place and the old one gone.
    QCOMPARE(
        data.SelectValue(
                "select group_concat(TextReminder, ',') from (select TextReminder from Reminder "
                "order by DateTimeReminder) as Texts")
            .toString(),
        QStringLiteral("Первое,Второе"));
}

// Starts the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliReminders)
#include "tst_clireminders.moc"
