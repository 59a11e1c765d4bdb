/*
 * Tests the reminder side of TdmMain. It covers lead-time labels and the reminder moment a job
 * save writes, due reminders loaded up to the start of tomorrow and shown on every TimerTick, and
 * snoozing, dismissing and stopping them. It also covers the relative time texts and concurrent
 * writes from a second process. Time comes from TClock, which cleanup resets after each test.
 * TShown installs the show hook, and TickAt sets the clock, clears its captions and ticks,
 * returning what that one tick showed. main runs either the test suite or, given --worker,
 * RunWorker against the base path the test passes.
 */
#include <QtTest>

#include <sqlite3.h>

#include "model/CalendarEvent.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/RecordSave.h"
#include "reminders/ReminderLeadTimes.h"
#include "reminders/ReminderTimeText.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "support/ReminderRows.h"
#include "support/InsertRow.h"
#include "support/SecondProgram.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

// The due reminders under the minute timer, snoozing and stopping them, and the texts of the pop-up,
// all on the injected clock.
class TestReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test, so a clock set by one test never leaks into the next.
    void cleanup() { TClock::Reset(); }
    void leadTimeLabels();
    void leadTimeMovesTheOneReminder_data();
    void leadTimeMovesTheOneReminder();
    void dueUpToTheStartOfTomorrow();
    void dueListReadsThroughTheMomentIndex();
    void reminderOfADeletedJobNeverShows();
    void reminderOfADoneJobWaitsUntilItIsReopened();
    void changesOfAnotherProgramShowAtTheNextTick();
    void anotherConnectionsWriteIsReadAtTheNextTick();
    void aFailedReadKeepsTheList();
    void relativeText_data();
    void relativeText();
    void targetOfAReminder();
    void snoozeMakesItDueAgainThen();
    void snoozeAcrossMidnightShowsOnce();
    void aClosedReminderWaitsForItsNextMoment();
    void snoozeOfAGoneReminderDropsIt();
    void stopClearsTheJobsLeadTime();
    void writesFromTwoProgramsAtOnce_data();
    void writesFromTwoProgramsAtOnce();
};

namespace {

const TDateTime X = EncodeDate(2026, 3, 10);  // "today" of most tests

// A time of day on X, e.g. At(8, 45) = X + 8/24 + 45/1440.
TDateTime At(int hours, int minutes, int seconds = 0) { return X + EncodeTime(hours, minutes, seconds); }

// A reminder tied to no job, with its own text and moment; returns the new row's id.
int FreeReminder(TdmMain& data, const QString& text, TDateTime moment) {
    return InsertRow(data, QStringLiteral("Reminder"), {{"TextReminder", text}, {"DateTimeReminder", moment}});
}

// Null when the reminder row no longer exists.
QVariant StoredMoment(TdmMain& data, int reminderId) {
    return data.SelectValue(QStringLiteral("select DateTimeReminder from Reminder where idReminder=?"), {reminderId});
}

int ReminderRows(TdmMain& data) { return data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(); }

// Reads the in-memory list of TdmMain, not the table, in the list's own order.
QStringList Captions(const TdmMain& data) {
    QStringList captions;
    for (const TReminder& entry : data.Reminders()) captions << entry.FCaption;
    return captions;
}

// What the pop-up was handed on each tick.
struct TShown {
    // Filled by the hook with one caption per reminder shown, in show order.
    QStringList Captions;
    // The hook captures this, so a TShown must stay alive and in place for as long as data can
    // tick.
    explicit TShown(TdmMain& data) {
        data.SetShowReminderHook([this](const TReminder& entry) { Captions << entry.FCaption; });
    }
};

// The captions are cleared first, so the result holds only what this tick showed.
QStringList TickAt(TdmMain& data, TShown& shown, TDateTime now) {
    TClock::SetNow(now);
    shown.Captions.clear();
    data.TimerTick();
    return shown.Captions;
}

// sqlite3_trace_v2 callback: for SQLITE_TRACE_STMT the last argument is the statement's SQL text,
// appended to the list passed as context; the return value is ignored by SQLite.
int CollectStatement(unsigned, void* context, void*, void* sql) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

// --- The second program: <mode> <base> <count>
//   stop-reminders   stops every reminder, one by one;
//   delete-events    deletes every event, one by one;
//   show-date        sets the announcement date count times.
int RunWorker(const QStringList& arguments) {
    TTestHome home;
    TdmMain& data = home.Data(false);
    // Missing arguments or a base that cannot be opened end the worker before any write.
    if (arguments.size() < 3 || !data.OpenDatabaseFile(arguments[1])) return WorkerFailed(home, QStringLiteral("open"));
    const QString mode = arguments[0];
    // count drives delete-events and show-date; stop-reminders ignores it and stops whatever rows
    // exist.
    const int count = arguments[2].toInt();
    try {
        if (mode == QLatin1String("stop-reminders")) {
            auto ids = data.OpenSQL(QStringLiteral("select idReminder from Reminder order by idReminder"));
            for (; !ids->Eof(); ids->Next()) data.StopReminder(ids->Value(0).toInt());
        } else if (mode == QLatin1String("delete-events")) {
            // Ids 1 to count match the events the parent inserts in one transaction.
            for (int id = 1; id <= count; ++id) data.DeleteEvent(id);
        } else if (mode == QLatin1String("show-date")) {
            // Cycles through seven dates so each call writes a new value.
            for (int i = 0; i < count; ++i) data.SetShowEventsDate(X + i % 7);
        } else {
            return WorkerFailed(home, QStringLiteral("unknown mode ") + mode);
        }
    } catch (const EDatabaseError& error) {
        return WorkerFailed(home, error.Message());
    }
    // Errors that were shown through the prompt instead of thrown still fail the worker, so the
    // parent's exit-code check sees them.
    return home.Prompt.Errors.isEmpty() ? 0 : WorkerFailed(home, mode);
}

}  // namespace

// RemindFor indexes this list from 1: RemindFor 2 is "15 мин" and 7 is "12 часов", with 0 meaning
// no reminder.
void TestReminders::leadTimeLabels() {
    QCOMPARE(ReminderLeadTimeLabels(),
             QStringList({"5 мин", "15 мин", "30 мин", "1 час", "2 часа", "4 часа", "12 часов"}));
}

void TestReminders::leadTimeMovesTheOneReminder_data() {
    QTest::addColumn<TDateTime>("start");
    QTest::addColumn<int>("remindFor");
    QTest::addColumn<TDateTime>("moment");
    // 09:00 with RemindFor 2 (15 minutes) gives 08:45. With 7 (12 hours) it gives 21:00 the
    // evening before, and with no start and 1 (5 minutes) it counts back from midnight to 23:55
    // the day before.
    QTest::newRow("09:00, 15 мин") << EncodeTime(9, 0) << 2 << At(8, 45);
    QTest::newRow("09:00, 12 часов") << EncodeTime(9, 0) << 7 << X - 1 + EncodeTime(21, 0);
    QTest::newRow("no start, 5 мин") << 0.0 << 1 << X - 1 + EncodeTime(23, 55);
}

void TestReminders::leadTimeMovesTheOneReminder() {
    QFETCH(TDateTime, start);
    QFETCH(int, remindFor);
    QFETCH(TDateTime, moment);
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.JobDate = X;
    job.TimePlanStart = start;
    job.RemindFor = 6;  // "4 часа" first, then the lead time of the row
    QVERIFY(data.SaveJob(job) > 0);
    // The only reminder row after the first save; the second save must move this row, not add one.
    const int reminder = data.SelectValue(QStringLiteral("select idReminder from Reminder")).toInt();
    job.RemindFor = remindFor;
    QVERIFY(data.SaveJob(job) > 0);
    QCOMPARE(ReminderRows(data), 1);
    QCOMPARE(StoredMoment(data, reminder).toDouble(), moment);
}

// Loading takes every reminder before the start of tomorrow, old ones included, sorted by moment.
// A tick shows all that are due, again on every tick, and a day change reloads the list so the
// after-midnight one joins it.
void TestReminders::dueUpToTheStartOfTomorrow() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    FreeReminder(data, QStringLiteral("после полуночи"), X + 1 + EncodeTime(0, 1));
    FreeReminder(data, QStringLiteral("до полуночи"), At(23, 59));
    FreeReminder(data, QStringLiteral("давний"), X - 400);
    FreeReminder(data, QStringLiteral("послезавтра"), X + 2 + EncodeTime(0, 1));
    // FCurrentDay set to X makes the tick at X + 1 a day change, which reloads the list.
    data.FCurrentDay = X;
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(Captions(data), QStringList({"давний", "до полуночи"}));
    QCOMPARE(TickAt(data, shown, At(23, 58, 59)), QStringList{"давний"});
    QCOMPARE(TickAt(data, shown, At(23, 59)), QStringList({"давний", "до полуночи"}));
    // The date changes: the list is read again, and the next reminder waits for its minute.
    QCOMPARE(TickAt(data, shown, X + 1 + EncodeTime(0, 0, 30)), QStringList({"давний", "до полуночи"}));
    // After the reload the after-midnight reminder is listed but not shown until 00:01.
    QCOMPARE(Captions(data), QStringList({"давний", "до полуночи", "после полуночи"}));
    QCOMPARE(TickAt(data, shown, X + 1 + EncodeTime(0, 1)), QStringList({"давний", "до полуночи", "после полуночи"}));
}

void TestReminders::dueListReadsThroughTheMomentIndex() {
    SKIP_ON_SERVER("the statements and their plan are read through the file engine's own trace");
    TTestHome home;
    TdmMain& data = home.Data();
    QStringList statements;
    // Handle is the SQLite connection, so the trace sees every statement LoadDueReminders
    // prepares.
    sqlite3_trace_v2(data.Handle(), SQLITE_TRACE_STMT, CollectStatement, &statements);
    data.LoadDueReminders();
    // Tracing is switched off before the plan query below, so that query is not collected.
    sqlite3_trace_v2(data.Handle(), 0, nullptr, nullptr);
    // Besides the two marks of the base's state, one statement reads the list.
    statements.removeIf([](const QString& sql) { return !sql.contains(QStringLiteral("from Reminder")); });
    QCOMPARE(statements.size(), 1);
    // The collected statement is explained with X + 1 bound. It must search ReminderByMoment, and
    // no TEMP B-TREE may appear, which in SQLite plans means a separate sort step.
    auto plan = data.OpenSQL(QStringLiteral("explain query plan ") + statements[0], {X + 1});
    QStringList details;
    for (; !plan->Eof(); plan->Next()) details << plan->Field(QStringLiteral("detail")).toString();
    QVERIFY2(details.first().contains(QStringLiteral("SEARCH Reminder USING INDEX ReminderByMoment")),
             qPrintable(details.join(QStringLiteral(" | "))));
    QVERIFY2(!details.join(' ').contains(QStringLiteral("TEMP B-TREE")), qPrintable(details.join(QStringLiteral(" | "))));
}

void TestReminders::reminderOfADeletedJobNeverShows() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    // Rows an old base may hold: a reminder of a job deleted long ago, and a free one marked with 0.
    InsertRow(data, QStringLiteral("Reminder"), {{"FIDJob", 999}, {"DateTimeReminder", At(9, 0)}});
    InsertRow(data, QStringLiteral("Reminder"),
              {{"FIDJob", 0}, {"TextReminder", QStringLiteral("своё")}, {"DateTimeReminder", At(9, 0)}});
    // RemindFor 3 is 30 minutes, so the 9:30 start makes the reminder due at 9:00, before now at
    // 10:00.
    const int job = AddJobWithReminder(data, QStringLiteral("Звонок"), X, EncodeTime(9, 30), 3);
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(Captions(data), QStringList({"своё", "Звонок"}));
    // Deleting the job drops its reminder from the in-memory list at once and from the table.
    QCOMPARE(data.DeleteJobById(job), job);
    QCOMPARE(Captions(data), QStringList{"своё"});
    QCOMPARE(TickAt(data, shown, At(10, 1)), QStringList{"своё"});
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder where FIDJob=?"), {job}).toInt(), 0);
}

void TestReminders::reminderOfADoneJobWaitsUntilItIsReopened() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = AddJobWithReminder(data, QStringLiteral("Звонок"), X, EncodeTime(9, 30), 3);
    TJob job(data, id);
    QCOMPARE(job.Load(), id);
    // A completed job keeps its reminder row but is not shown; reopening it shows the reminder on
    // the next tick.
    job.Completed = true;
    QCOMPARE(data.SaveJob(job), id);
    TShown shown(data);
    QCOMPARE(TickAt(data, shown, At(10, 1)), QStringList());
    QCOMPARE(ReminderRows(data), 1);
    job.Completed = false;
    QCOMPARE(data.SaveJob(job), id);
    QCOMPARE(TickAt(data, shown, At(10, 2)), QStringList{"Звонок"});
}

void TestReminders::changesOfAnotherProgramShowAtTheNextTick() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    data.FCurrentDay = X;
    // RemindFor 1 is 5 minutes, so the 10:05 start is due at 10:00.
    const int job = AddJobWithReminder(data, QStringLiteral("Звонок"), X, EncodeTime(10, 5), 1);
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(TickAt(data, shown, At(10, 0)), QStringList{"Звонок"});
    // The other program deletes the job with its reminder and adds a reminder of its own.
    data.ExecSQL(QStringLiteral("delete from Reminder where FIDJob=?"), {job});
    data.ExecSQL(QStringLiteral("delete from Job where IDJob=?"), {job});
    FreeReminder(data, QStringLiteral("Из командной строки"), At(10, 1));
    QCOMPARE(TickAt(data, shown, At(10, 1)), QStringList{"Из командной строки"});
}

void TestReminders::anotherConnectionsWriteIsReadAtTheNextTick() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    data.FCurrentDay = X;
    FreeReminder(data, QStringLiteral("Своё"), At(9, 0));
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(TickAt(data, shown, At(10, 1)), QStringList{"Своё"});
    // A second connection with its own prompt, so its errors do not mix with this home's.
    TScriptedPrompt otherPrompt;
    TdmMain other;
    other.SetPrompt(&otherPrompt);
    QVERIFY(other.OpenDatabaseFile(data.DatabasePath()));
    FreeReminder(other, QStringLiteral("Чужое"), At(9, 30));
    // The next tick reads the other connection's insert, and later its delete, without an explicit
    // reload.
    QCOMPARE(TickAt(data, shown, At(10, 2)), QStringList({"Своё", "Чужое"}));
    other.ExecSQL(QStringLiteral("delete from Reminder where TextReminder='Своё'"));
    QCOMPARE(TickAt(data, shown, At(10, 3)), QStringList{"Чужое"});
}

void TestReminders::aFailedReadKeepsTheList() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    data.FCurrentDay = X;
    FreeReminder(data, QStringLiteral("Обед"), At(9, 0));
    TShown shown(data);
    data.LoadDueReminders();
    // Renaming the table makes the next load fail; the list read before must survive the failure
    // and keep showing.
    data.ExecSQL(QStringLiteral("alter table Reminder rename to ReminderAway"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, data.LoadDueReminders());
    QCOMPARE(Captions(data), QStringList{"Обед"});
    QCOMPARE(TickAt(data, shown, At(10, 1)), QStringList{"Обед"});
}

// Under a minute either way reads "сейчас". 23 hours 59 minutes drops to whole hours, 40 days
// becomes one month and 365 days still gives 11 months; the numbers take the Russian plural forms.
void TestReminders::relativeText_data() {
    QTest::addColumn<TDateTime>("target");
    QTest::addColumn<QString>("text");
    // Now is 08:45.
    QTest::newRow("in 15 minutes") << At(9, 0) << "Через 15 минут";
    QTest::newRow("two hours ago") << At(6, 45) << "2 часа назад";
    QTest::newRow("in 30 seconds") << At(8, 45, 30) << "сейчас";
    QTest::newRow("59 seconds ago") << At(8, 44, 1) << "сейчас";
    QTest::newRow("in a minute") << At(8, 46) << "Через 1 минуту";
    QTest::newRow("a minute ago") << At(8, 44) << "1 минуту назад";
    QTest::newRow("in 4 minutes") << At(8, 49) << "Через 4 минуты";
    QTest::newRow("4 minutes ago") << At(8, 41) << "4 минуты назад";
    QTest::newRow("11 minutes ago") << At(8, 34) << "11 минут назад";
    QTest::newRow("in 21 minutes") << At(9, 6) << "Через 21 минуту";
    QTest::newRow("an hour ago") << At(7, 45) << "1 час назад";
    QTest::newRow("6 hours ago") << At(2, 45) << "6 часов назад";
    QTest::newRow("in 23 hours 59 minutes") << At(8, 44) + 1 << "Через 23 часа";
    QTest::newRow("in a day") << At(8, 45) + 1 << "Через 1 день";
    QTest::newRow("in 3 days") << At(8, 45) + 3 << "Через 3 дня";
    QTest::newRow("21 days ago") << At(8, 45) - 21 << "21 день назад";
    QTest::newRow("in 25 days") << At(8, 45) + 25 << "Через 25 дней";
    QTest::newRow("40 days ago") << At(8, 45) - 40 << "1 месяц назад";
    QTest::newRow("in 365 days") << At(8, 45) + 365 << "Через 11 месяцев";
    QTest::newRow("70 days ago") << At(8, 45) - 70 << "2 месяца назад";
    QTest::newRow("800 days ago") << At(8, 45) - 800 << "2 года назад";
    QTest::newRow("in 2000 days") << At(8, 45) + 2000 << "Через 5 лет";
    QTest::newRow("8000 days ago") << At(8, 45) - 8000 << "21 год назад";
}

void TestReminders::relativeText() {
    QFETCH(TDateTime, target);
    // Now is passed in as 8:45 rather than taken from the clock.
    QTEST(ReminderRelativeText(target, At(8, 45)), "text");
}

void TestReminders::targetOfAReminder() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobWithReminder(data, QStringLiteral("Встреча"), X, EncodeTime(9, 0), 2);
    const int jobReminder = data.SelectValue(QStringLiteral("select idReminder from Reminder")).toInt();
    const int free = FreeReminder(data, QStringLiteral("Позвонить"), At(13, 30));
    TDateTime target = 0;
    // A job reminder points at the job's start, not at its own earlier moment.
    QVERIFY(data.ReminderTarget(jobReminder, target));
    QCOMPARE(target, At(9, 0));
    QCOMPARE(ReminderRelativeText(target, At(8, 45)), QStringLiteral("Через 15 минут"));
    QCOMPARE(ReminderRelativeText(target, At(11, 0)), QStringLiteral("2 часа назад"));
    QVERIFY(data.ReminderTarget(free, target));
    QCOMPARE(target, At(13, 30));
    // An id with no row returns false.
    QVERIFY(!data.ReminderTarget(free + 1, target));
}

void TestReminders::snoozeMakesItDueAgainThen() {
    TClock::SetNow(At(14, 20));
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = FreeReminder(data, QStringLiteral("Обед"), At(14, 0));
    data.FCurrentDay = X;
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(TickAt(data, shown, At(14, 20)), QStringList{"Обед"});
    // Snooze indexes the lead times from 0, so 3 is "1 час": 14:20 + 1 hour = 15:20, both in the
    // table and in the list.
    QVERIFY(data.SnoozeReminder(id, 3));  // "1 час"
    QCOMPARE(StoredMoment(data, id).toDouble(), At(15, 20));
    QCOMPARE(data.Reminders().size(), 1);
    QCOMPARE(data.Reminders()[0].FTime, At(15, 20));
    QCOMPARE(TickAt(data, shown, At(15, 19, 59)), QStringList{});
    QCOMPARE(TickAt(data, shown, At(15, 20)), QStringList{"Обед"});
    // No transaction may stay open after a snooze.
    QCOMPARE(data.TransactionLevel(), 0);
}

void TestReminders::snoozeAcrossMidnightShowsOnce() {
    TClock::SetNow(At(23, 30));
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = FreeReminder(data, QStringLiteral("Поздно"), At(23, 0));
    FreeReminder(data, QStringLiteral("Утро"), X + 1 + EncodeTime(7, 0));
    data.FCurrentDay = X;
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(TickAt(data, shown, At(23, 30)), QStringList{"Поздно"});
    QVERIFY(data.SnoozeReminder(id, 3));
    // 23:30 + 1 hour crosses midnight to 00:30 of X + 1.
    QCOMPARE(StoredMoment(data, id).toDouble(), X + 1 + EncodeTime(0, 30));
    QCOMPARE(TickAt(data, shown, At(23, 59)), QStringList{});
    // The day change reads the list again: the snoozed reminder is in it once and still waits.
    QCOMPARE(TickAt(data, shown, X + 1 + EncodeTime(0, 0, 20)), QStringList{});
    // The reload after midnight holds the snoozed reminder once, next to the morning one.
    QCOMPARE(Captions(data), QStringList({"Поздно", "Утро"}));
    QCOMPARE(TickAt(data, shown, X + 1 + EncodeTime(0, 30)), QStringList{"Поздно"});
}

void TestReminders::aClosedReminderWaitsForItsNextMoment() {
    TClock::SetNow(At(14, 20));
    TTestHome home;
    TdmMain& data = home.Data();
    const int lunch = FreeReminder(data, QStringLiteral("Обед"), At(14, 0));
    FreeReminder(data, QStringLiteral("Звонок"), At(14, 10));
    data.FCurrentDay = X;
    TShown shown(data);
    data.LoadDueReminders();
    QCOMPARE(TickAt(data, shown, At(14, 20)), QStringList({"Обед", "Звонок"}));
    // The moment passed identifies the showing being closed; the same reminder at another moment
    // shows again.
    data.DismissReminder(lunch, At(14, 0));
    QCOMPARE(TickAt(data, shown, At(14, 21)), QStringList{"Звонок"});
    // A fresh read of the base (the day view reloading, another program's write) keeps it closed.
    shown.Captions.clear();
    data.LoadDueReminders();
    // Shows the due reminders without a tick, so the closed state must have survived the reload.
    data.ShowDueReminders();
    QCOMPARE(shown.Captions, QStringList{"Звонок"});
    // Moved to a new moment, it comes again then.
    data.ExecSQL(QStringLiteral("update Reminder set DateTimeReminder=? where idReminder=?"), {At(15, 0), lunch});
    QCOMPARE(TickAt(data, shown, At(14, 59)), QStringList{"Звонок"});
    QCOMPARE(TickAt(data, shown, At(15, 0)), QStringList({"Звонок", "Обед"}));
}

void TestReminders::snoozeOfAGoneReminderDropsIt() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    const int gone = FreeReminder(data, QStringLiteral("Удалённое"), At(9, 0));
    FreeReminder(data, QStringLiteral("Оставшееся"), At(9, 30));
    data.LoadDueReminders();
    // Another program stopped it meanwhile.
    data.ExecSQL(QStringLiteral("delete from Reminder where idReminder=?"), {gone});
    // Snoozing a row that is gone returns false, drops it from the list and shows no error.
    QVERIFY(!data.SnoozeReminder(gone, 0));
    QCOMPARE(Captions(data), QStringList{"Оставшееся"});
    QCOMPARE(ReminderRows(data), 1);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestReminders::stopClearsTheJobsLeadTime() {
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    const int job = AddJobWithReminder(data, QStringLiteral("Отчёт"), X, EncodeTime(10, 30), 4);
    const int jobReminder = data.SelectValue(QStringLiteral("select idReminder from Reminder")).toInt();
    const int free = FreeReminder(data, QStringLiteral("Позвонить"), At(9, 0));
    data.LoadDueReminders();
    QCOMPARE(data.Reminders().size(), 2);
    // Stopping a job's reminder returns the job id and clears the job's RemindFor to NULL, which
    // LoadJob reads back as 0.
    QCOMPARE(data.StopReminder(jobReminder), job);
    TJob stored(data, job);
    QCOMPARE(data.LoadJob(stored), job);
    QCOMPARE(stored.RemindFor, 0);
    QVERIFY(data.SelectValue(QStringLiteral("select RemindFor from Job")).isNull());
    QCOMPARE(Captions(data), QStringList{"Позвонить"});
    // A free reminder stops with 0 as its result, since it belongs to no job.
    QCOMPARE(data.StopReminder(free), 0);
    QCOMPARE(ReminderRows(data), 0);
    QVERIFY(data.Reminders().isEmpty());
    QCOMPARE(data.StopReminder(free), 0);  // already gone: nothing to do, nothing to say
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(data.TransactionLevel(), 0);
}

void TestReminders::writesFromTwoProgramsAtOnce_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("snooze here, stop there") << "stop-reminders";
    QTest::newRow("edit events here, delete there") << "delete-events";
    QTest::newRow("announcement date in both") << "show-date";
}

// The other program works while this one keeps writing the same rows: nothing it removed comes
// back, each program's value lands in one row, and the only refusal is a save of an event that
// is gone.
void TestReminders::writesFromTwoProgramsAtOnce() {
    QFETCH(QString, mode);
    // Enough rows that the two programs' writes overlap for several rounds.
    constexpr int kCount = 100;
    TClock::SetNow(At(10, 0));
    TTestHome home;
    TdmMain& data = home.Data();
    // Reminders and events go in one transaction, so the events get ids 1 to kCount as the
    // worker's delete-events expects.
    data.BeginTrans();
    for (int i = 0; i < kCount; ++i) {
        // Each reminder is one kOneMinute after the previous one, starting at 9:00.
        FreeReminder(data, QStringLiteral("Напоминание %1").arg(i), At(9, 0) + i * kOneMinute);
        InsertRow(data, QStringLiteral("Events"),
                  {{"NameEvent", QStringLiteral("Событие %1").arg(i)}, {"DayEvent", 1}, {"MonthEvent", 1}, {"TypeofEvent", 1}});
    }
    data.CommitTrans();
    // Fifty job reminders at 11:00 with a 5-minute lead, so the worker also stops job reminders
    // and clears their RemindFor.
    for (int i = 0; i < kCount / 2; ++i) AddJobWithReminder(data, QStringLiteral("Дело %1").arg(i), X, At(11, 0), 1);
    data.LoadDueReminders();
    // A copy taken before the worker starts, so every round snoozes the full set even after the
    // worker removes rows.
    const QList<TReminder> entries = data.Reminders();

    // Runs this executable again in worker mode on the same base file.
    auto worker = StartWorker({mode, BasePath(home), QString::number(kCount)});
    int rounds = 0;
    // do-while runs at least one round even if the worker has already finished; waitForFinished(0)
    // only polls.
    do {
        ++rounds;
        if (mode == QLatin1String("stop-reminders")) {
            // The round number cycles through the snooze lead times so each round writes a new
            // moment.
            for (const TReminder& entry : entries) data.SnoozeReminder(entry.FReminderId, rounds % ReminderLeadTimeCount);
        } else if (mode == QLatin1String("delete-events")) {
            for (int id = 1; id <= kCount; ++id) {
                TCalendarEvent event(data, id);
                // A load of 0 means the worker already deleted the event; it may still vanish
                // between load and save, which is the refusal allowed below.
                if (data.LoadEvent(event) == 0) continue;
                event.NameEvent += QStringLiteral("!");
                data.SaveEvent(event);
            }
        } else {
            // Cycles through three dates, each different from the worker's seven.
            data.SetShowEventsDate(X + 10 + rounds % 3);
        }
    } while (!worker->waitForFinished(0));
    QCOMPARE(worker->exitStatus(), QProcess::NormalExit);
    QCOMPARE(worker->exitCode(), 0);
    QVERIFY(!data.InTransaction());

    if (mode == QLatin1String("stop-reminders")) {
        QCOMPARE(ReminderRows(data), 0);
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job where RemindFor is not null")).toInt(), 0);
        // After the worker stopped everything, a snooze of any remembered id must find nothing and
        // change nothing.
        for (const TReminder& entry : entries) QVERIFY(!data.SnoozeReminder(entry.FReminderId, 0));
        QVERIFY(data.Reminders().isEmpty());
        QVERIFY(home.Prompt.Errors.isEmpty());
    } else if (mode == QLatin1String("delete-events")) {
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Events")).toInt(), 0);
        for (const QString& error : std::as_const(home.Prompt.Errors)) QCOMPARE(error, kRecordGone);
    } else {
        // Both programs wrote the announcement date, yet exactly one Config row holds it.
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='seld'")).toInt(), 1);
        QVERIFY(home.Prompt.Errors.isEmpty());
    }
    // Logs how many rounds overlapped the worker, showing whether the writes really interleaved.
    qInfo() << mode << "rounds while the other program worked:" << rounds;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(2) drops the program name and --worker, leaving mode, base and count for RunWorker.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestReminders test;
    // Records the source directory so QFINDTESTDATA can find files next to this source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminders.moc"
