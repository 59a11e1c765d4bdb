/*
 * Tests several programs sharing one database file. Saves of one record keep the fields the other
 * side changed, and a save after the record was deleted is refused rather than recreating it. A
 * killed writer leaves no trace, and the series horizon stored as datesequence only rises.
 * In-process tests open two model objects on the same row, while the others start second programs
 * through StartWorker with a RunWorker argument list and wait for their stdout lines. main sends a
 * run started with --worker to RunWorker; every other run executes the test slots, and TKind with
 * KindNamed lets one table-driven test cover seven record kinds.
 */
#include <QtTest>

#include <functional>
#include <memory>

#include "model/CalendarEvent.h"
#include "model/Customer.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/ReminderObject.h"
#include "model/Task.h"
#include "storage/Clock.h"
#include "support/SecondProgram.h"
#include "support/TestHome.h"

// Two programs on one base: saves keep each other's changes, a record deleted meanwhile is never
// brought back, and the repeat horizon only grows. The program runs itself a second time as the
// other program (see RunWorker).
class TestTwoPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsKeepOtherChanges_data();
    void recordsKeepOtherChanges();
    void sameFieldLaterSaveWins();
    void deletedRecordIsNotBroughtBack_data();
    void deletedRecordIsNotBroughtBack();
    void manySavesOfOtherFieldsAllSurvive();
    void fourProgramsEditingOneRecordLoseNoUpdate();
    void killedProgramInsideTransactionLeavesNothing();
    void saveRacingDeletionNeverRecreates();
    void horizonNeverMovesBack();
    void twoExtensionsAtOnceDuplicateNothing();
};

namespace {

// Per-save text templates. The number in the final value tells which save wrote last, so finding
// kSaves proves that a worker's last save survived.
const QString kTitleKey = QStringLiteral("Заголовок %1");
const QString kDescriptionKey = QStringLiteral("Описание %1");

// Changes two fields of one kind of record, each to a value of its own.
struct TKind {
    // Builds a record bound to the data module. Id 0 gives a new record, and a nonzero id gives
    // one that can be loaded.
    std::function<std::unique_ptr<TCustomObject>(TdmMain&, int)> Make;
    std::function<void(TCustomObject&)> SetFirst;
    std::function<void(TCustomObject&)> SetSecond;
    // True only when both fields hold the values that SetFirst and SetSecond write.
    std::function<bool(const TCustomObject&)> HoldsBoth;
};

// Builds a TKind from two member pointers and their target values. The lambdas copy the pointers
// and values and cast the TCustomObject back to TRecord, so they must only receive objects made by
// this kind's Make.
template <class TRecord, class TFirst, class TSecond>
TKind Kind(TFirst TRecord::* first, TFirst a, TSecond TRecord::* second, TSecond b) {
    return {[](TdmMain& data, int id) { return std::make_unique<TRecord>(data, id); },
            [=](TCustomObject& record) { static_cast<TRecord&>(record).*first = a; },
            [=](TCustomObject& record) { static_cast<TRecord&>(record).*second = b; },
            [=](const TCustomObject& record) {
                const auto& r = static_cast<const TRecord&>(record);
                return r.*first == a && r.*second == b;
            }};
}

// Any name not matched falls through to the reminder kind, which is how the "reminder" row gets
// it.
TKind KindNamed(const QString& name) {
    const QString text = QStringLiteral("Новое");
    if (name == QLatin1String("job")) return Kind(&TJob::PlanJob, text, &TJob::TimePlanExecution, 0.125);
    if (name == QLatin1String("task")) return Kind(&TTask::NameTask, text, &TTask::Note, QStringLiteral("Заметка"));
    if (name == QLatin1String("customer"))
        return Kind(&TCustomer::NameCustomer, text, &TCustomer::PhoneCustomer, QStringLiteral("123"));
    if (name == QLatin1String("person"))
        return Kind(&TPerson::NamePerson, text, &TPerson::AddressPerson, QStringLiteral("Москва"));
    if (name == QLatin1String("project")) return Kind(&TProject::NameProject, text, &TProject::FIDImportance, 3);
    if (name == QLatin1String("event")) return Kind(&TCalendarEvent::NameEvent, text, &TCalendarEvent::DayEvent, 7);
    return Kind(&TReminderObject::TextReminder, text, &TReminderObject::DateTimeReminder, EncodeDate(2030, 1, 1));
}

// Shared rows for the per-kind tests: the kind name, its table, and the start of the error text
// expected when the record is gone. Only jobs and tasks have messages of their own, and events
// live in the Events table.
void KindRows() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("gone");
    const QString record = QStringLiteral("Запись удалена другой программой");
    QTest::newRow("job") << "job" << "Job" << QStringLiteral("Дело удалено другой программой");
    QTest::newRow("task") << "task" << "Task" << QStringLiteral("Задача удалена другой программой");
    QTest::newRow("customer") << "customer" << "Customer" << record;
    QTest::newRow("person") << "person" << "Person" << record;
    QTest::newRow("project") << "project" << "Project" << record;
    QTest::newRow("event") << "event" << "Events" << record;
    QTest::newRow("reminder") << "reminder" << "Reminder" << record;
}

// Creates a plain job with a 10:00 planned start that no worker changes, so later checks of that
// start show that untouched fields survive concurrent saves. Returns SaveJob's result, used as the
// new id.
int StoreJob(TdmMain& data, int remindFor = 0) {
    TJob job(data);
    job.PlanJob = QStringLiteral("Отчёт");
    job.TimePlanStart = EncodeTime(10, 0);
    job.RemindFor = remindFor;
    return data.SaveJob(job);
}

// Saves a daily series starting at date with EditSeries set. FidPeriodicity is read after SaveJob,
// and tests use it to select the series' generated jobs.
int StoreDailySeries(TdmMain& data, TDateTime date) {
    TJob job(data);
    job.PlanJob = QStringLiteral("Зарядка");
    job.JobDate = date;
    job.RepeatRule.DateBegin = date;
    job.RepeatRule.KindPeriodicity = pkDaily;
    job.RepeatRule.NumDay = 1;
    job.EditSeries = true;
    data.SaveJob(job);
    return job.FidPeriodicity;
}

// --- The second program

// <mode> <base> [arguments]:
//   title|plan|description|fact ID N   N saves of one loaded job, changing its title, planned
//                     time, description or time spent each time;
//   until-gone ID     saves a job over and over until a save is refused because it was deleted;
//   hold-horizon DAY MS  raises the horizon to DAY in a write transaction held for MS ms;
//   extend DAY...     extends the horizon to each day in turn; each time it must reach the day;
//   die-writing ID    changes the job and adds a customer in one transaction, says so, and waits
//                     to be killed before the commit.
int RunWorker(const QStringList& arguments) {
    TTestHome home;
    TdmMain& data = home.Data(false);
    // arguments[0] is the mode and arguments[1] the base file. Failing to open the base ends the
    // worker through WorkerFailed like any other failure.
    if (arguments.size() < 2 || !data.OpenDatabaseFile(arguments[1])) return WorkerFailed(home, QStringLiteral("open"));
    const QString mode = arguments[0];
    // Lines written here are the signals the test waits for before it acts.
    QTextStream out(stdout);
    if (mode == QLatin1String("title") || mode == QLatin1String("plan") || mode == QLatin1String("description") ||
        mode == QLatin1String("fact")) {
        TJob job(data, arguments[2].toInt());
        if (job.Load() == 0) return WorkerFailed(home, QStringLiteral("load"));
        // Each pass changes only this mode's field, to a value carrying i, so after N saves the
        // field holds N. Any refused save ends the worker with a failure.
        for (int i = 1; i <= arguments[3].toInt(); ++i) {
            if (mode == QLatin1String("title"))
                job.PlanJob = kTitleKey.arg(i);
            else if (mode == QLatin1String("plan"))
                job.TimePlanExecution = i * kOneMinute;
            else if (mode == QLatin1String("description"))
                job.PlanJobDescription = kDescriptionKey.arg(i);
            else
                job.TimeFactExecution = i * kOneMinute;
            if (data.SaveJob(job) == 0) return WorkerFailed(home, QStringLiteral("save %1").arg(i));
        }
        return 0;
    }
    if (mode == QLatin1String("until-gone")) {
        TJob job(data, arguments[2].toInt());
        if (job.Load() == 0) return WorkerFailed(home, QStringLiteral("load"));
        // RemindFor alternates between 1 and 2, so every save also rewrites the reminder. A
        // refused save counts as success only when SaveJobFailed reports it, which the test
        // expects after it deletes the job.
        for (int i = 1; i < 1000000; ++i) {
            job.PlanJob = kTitleKey.arg(i);
            job.RemindFor = i % 2 + 1;
            if (data.SaveJob(job) == 0) return data.SaveJobFailed() ? 0 : WorkerFailed(home, QStringLiteral("not refused"));
            // Printed after the first successful save, so the test knows the loop is running and
            // deletes while saves continue.
            if (i == 1) out << "saving" << Qt::endl;
        }
        return WorkerFailed(home, QStringLiteral("never refused"));
    }
    if (mode == QLatin1String("hold-horizon")) {
        // The new horizon stays uncommitted, and the write transaction stays open for MS
        // milliseconds after "locked" is printed. The test's own extension therefore runs against
        // an open transaction.
        data.BeginTrans();
        data.SetConfigNumber(QStringLiteral("datesequence"), arguments[2].toDouble());
        out << "locked" << Qt::endl;
        QThread::msleep(arguments[3].toULong());
        data.CommitTrans();
        return 0;
    }
    if (mode == QLatin1String("extend")) {
        for (const QString& day : arguments.mid(2)) {
            // After each extension, the horizon must have reached at least this day, even when the
            // other worker has already moved it further.
            if (!data.ExtendSeriesHorizon(day.toDouble())) return WorkerFailed(home, data.HorizonError());
            if (data.GetDateSequence() < day.toDouble()) return WorkerFailed(home, QStringLiteral("the horizon moved back"));
        }
        return 0;
    }
    if (mode == QLatin1String("die-writing")) {
        TJob job(data, arguments[2].toInt());
        if (job.Load() == 0) return WorkerFailed(home, QStringLiteral("load"));
        // Three changes in one uncommitted transaction: the job title, a new customer and a much
        // later horizon. The test checks that none of them survives the kill.
        data.BeginTrans();
        job.PlanJob = QStringLiteral("Не сохранено");
        if (data.SaveJob(job) == 0) return WorkerFailed(home, QStringLiteral("save"));
        data.ExecSQL(QStringLiteral("insert into Customer (NameCustomer) values (?)"), {QStringLiteral("Не сохранён")});
        data.SetConfigNumber(QStringLiteral("datesequence"), TClock::Today() + 1000);
        out << "written" << Qt::endl;
        // Sleeps long enough to be killed. Waking up means the test never killed it.
        QThread::sleep(600);
        return WorkerFailed(home, QStringLiteral("not killed"));
    }
    return WorkerFailed(home, QStringLiteral("unknown mode ") + mode);
}

}  // namespace

void TestTwoPrograms::recordsKeepOtherChanges_data() { KindRows(); }

void TestTwoPrograms::recordsKeepOtherChanges() {
    QFETCH(QString, kind);
    TTestHome home;
    TdmMain& data = home.Data();
    const TKind ops = KindNamed(kind);
    // Make with id 0 gives a new record, and Save returns its id.
    const int id = ops.Make(data, 0)->Save();
    QVERIFY(id > 0);
    // Both programs have the record open; each changes a field of its own.
    auto first = ops.Make(data, id);
    auto second = ops.Make(data, id);
    QVERIFY(first->Load() > 0 && second->Load() > 0);
    ops.SetSecond(*second);
    QCOMPARE(second->Save(), id);
    // first still holds the value it loaded for the second field, so its save must not write that
    // stale value over second's change.
    ops.SetFirst(*first);
    QCOMPARE(first->Save(), id);
    auto stored = ops.Make(data, id);
    QVERIFY(stored->Load() > 0);
    QVERIFY(ops.HoldsBoth(*stored));
    // The record that saved last holds what is stored now.
    QVERIFY(ops.HoldsBoth(*first));
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestTwoPrograms::sameFieldLaterSaveWins() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = StoreJob(data);
    TJob first(data, id), second(data, id);
    QVERIFY(first.Load() > 0 && second.Load() > 0);
    // Both objects change PlanJob. first saves last, so its title wins, while second's
    // TimePlanExecution, which first did not touch, is kept.
    first.PlanJob = QStringLiteral("Первое");
    second.PlanJob = QStringLiteral("Второе");
    second.TimePlanExecution = 0.125;
    QCOMPARE(second.Save(), id);
    QCOMPARE(first.Save(), id);
    TJob stored(data, id);
    QCOMPARE(stored.Load(), id);
    QCOMPARE(stored.PlanJob, QStringLiteral("Первое"));
    QCOMPARE(stored.TimePlanExecution, 0.125);
}

void TestTwoPrograms::deletedRecordIsNotBroughtBack_data() { KindRows(); }

void TestTwoPrograms::deletedRecordIsNotBroughtBack() {
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, gone);
    TTestHome home;
    TdmMain& data = home.Data();
    const TKind ops = KindNamed(kind);
    auto record = ops.Make(data, 0);
    // A job with RemindFor set gets a reminder row, so the checks below show that the refused save
    // does not recreate the reminder either.
    if (kind == QLatin1String("job")) static_cast<TJob&>(*record).RemindFor = 2;
    const int id = record->Save();
    QVERIFY(id > 0);
    QVERIFY(record->Load() > 0);
    // Deleting every reminder and every row of the table directly plays the other program deleting
    // the record after this one loaded it.
    data.ExecSQL(QStringLiteral("delete from Reminder"));
    data.ExecSQL(QStringLiteral("delete from %1").arg(table));
    ops.SetFirst(*record);
    // The save is refused with 0, yet the object keeps its id. Nothing is inserted, one error
    // starting with the kind's message is shown, and no transaction stays open.
    QCOMPARE(record->Save(), 0);
    QCOMPARE(record->ID, id);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY2(home.Prompt.Errors[0].startsWith(gone), qPrintable(home.Prompt.Errors[0]));
    QCOMPARE(data.TransactionLevel(), 0);
}

void TestTwoPrograms::manySavesOfOtherFieldsAllSurvive() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = StoreJob(data);
    constexpr int kSaves = 200;
    // Both workers run at once on the same base, each saving a different field 200 times.
    const QString base = BasePath(home);
    auto titles = StartWorker({QStringLiteral("title"), base, QString::number(id), QString::number(kSaves)});
    auto plans = StartWorker({QStringLiteral("plan"), base, QString::number(id), QString::number(kSaves)});
    QVERIFY(Finished(*titles));
    QVERIFY(Finished(*plans));
    TJob job(data, id);
    QCOMPARE(job.Load(), id);
    QCOMPARE(job.PlanJob, kTitleKey.arg(kSaves));
    // Each plan save stores i minutes, so the last save leaves minute 200.
    QCOMPARE(MinuteOfDay(job.TimePlanExecution), kSaves);
    QCOMPARE(MinuteOfDay(job.TimePlanStart), 10 * 60);
}

void TestTwoPrograms::fourProgramsEditingOneRecordLoseNoUpdate() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = StoreJob(data);
    constexpr int kSaves = 200;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const char* mode : {"title", "plan", "description", "fact"})
        programs.push_back(StartWorker({QLatin1String(mode), BasePath(home), QString::number(id), QString::number(kSaves)}));
    for (auto& program : programs) QVERIFY(Finished(*program));
    TJob job(data, id);
    QCOMPARE(job.Load(), id);
    QCOMPARE(job.PlanJob, kTitleKey.arg(kSaves));
    QCOMPARE(MinuteOfDay(job.TimePlanExecution), kSaves);
    QCOMPARE(job.PlanJobDescription, kDescriptionKey.arg(kSaves));
    QCOMPARE(MinuteOfDay(job.TimeFactExecution), kSaves);
    QCOMPARE(MinuteOfDay(job.TimePlanStart), 10 * 60);
}

void TestTwoPrograms::killedProgramInsideTransactionLeavesNothing() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = StoreJob(data);
    const TDateTime horizon = TClock::Today() + 30;
    data.SetConfigNumber(QStringLiteral("datesequence"), horizon);
    auto writer = StartWorker({QStringLiteral("die-writing"), BasePath(home), QString::number(id)});
    while (!writer->canReadLine()) QVERIFY2(writer->waitForReadyRead(30000), "the second program wrote nothing");
    QCOMPARE(writer->readLine().trimmed(), QByteArray("written"));
    // The worker is killed while its transaction is open. CrashExit confirms it did not end on its
    // own.
    writer->kill();
    QVERIFY(writer->waitForFinished(30000));
    QCOMPARE(writer->exitStatus(), QProcess::CrashExit);
    // The killed program's work is gone whole, and its locks with it: this program writes at once.
    TJob job(data, id);
    QCOMPARE(job.Load(), id);
    QCOMPARE(job.PlanJob, QStringLiteral("Отчёт"));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer")).toInt(), 0);
    // The horizon keeps the value set here, not the one the killed program wrote.
    QCOMPARE(data.GetDateSequence(), horizon);
    job.PlanJob = QStringLiteral("После");
    QCOMPARE(data.SaveJob(job), id);
    QCOMPARE(data.SelectValue(QStringLiteral("select PlanJob from Job where IDJob=?"), {id}).toString(),
             QStringLiteral("После"));
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestTwoPrograms::saveRacingDeletionNeverRecreates() {
    TTestHome home;
    TdmMain& data = home.Data();
    // RemindFor 2 gives the job a reminder, so the final check covers reminders too.
    const int id = StoreJob(data, 2);
    auto saver = StartWorker({QStringLiteral("until-gone"), BasePath(home), QString::number(id)});
    // The first output line means at least one save has gone through, so the deletion races with
    // the worker's next saves.
    QVERIFY(saver->waitForReadyRead(30000));
    QCOMPARE(data.DeleteJobById(id), id);
    // The worker exits with success only if its save was refused as a deleted record. Afterwards
    // neither the job nor its reminder exists.
    QVERIFY(Finished(*saver));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
}

void TestTwoPrograms::horizonNeverMovesBack() {
    TTestHome home;
    TdmMain& data = home.Data();
    const TDateTime today = TClock::Today();
    StoreDailySeries(data, today);
    data.SetConfigNumber(QStringLiteral("datesequence"), today);
    // The other program raises the horizon far while this one is about to raise it a little.
    auto holder = StartWorker({QStringLiteral("hold-horizon"), BasePath(home), QString::number(today + 60), "300"});
    QVERIFY(holder->waitForReadyRead(30000));
    QVERIFY(data.ExtendSeriesHorizon(today + 10));
    QVERIFY(Finished(*holder));
    // The final horizon is the larger value, even though today + 10 was requested later.
    QCOMPARE(data.GetDateSequence(), today + 60);
}

void TestTwoPrograms::twoExtensionsAtOnceDuplicateNothing() {
    TTestHome home;
    TdmMain& data = home.Data();
    const TDateTime today = TClock::Today();
    const int series = StoreDailySeries(data, today);
    data.SetConfigNumber(QStringLiteral("datesequence"), today);
    // even starts as a copy holding only the mode and base path, before any day is appended.
    QStringList odd{QStringLiteral("extend"), BasePath(home)}, even = odd;
    // odd gets today + 10, + 30, …, + 390 and even gets today + 20, + 40, …, + 400, so the two
    // workers leapfrog each other 20 times each.
    for (int day = 10; day <= 400; day += 20) {
        odd << QString::number(today + day);
        even << QString::number(today + day + 10);
    }
    auto first = StartWorker(odd);
    auto second = StartWorker(even);
    QVERIFY(Finished(*first));
    QVERIFY(Finished(*second));
    QCOMPARE(data.GetDateSequence(), today + 400);
    auto dates = data.OpenSQL(QStringLiteral("select count(*), count(distinct JobDate), min(JobDate), max(JobDate) "
                                             "from Job where FidPeriodicity=?"),
                              {series});
    // A daily series from today to today + 400 inclusive has 401 days. Equal total and distinct
    // counts, together with the min and max, show that each day exists exactly once.
    QCOMPARE(dates->Value(0).toInt(), 401);
    QCOMPARE(dates->Value(1).toInt(), 401);
    QCOMPARE(dates->Value(2).toDouble(), today);
    QCOMPARE(dates->Value(3).toDouble(), today + 400);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A run started with --worker skips the tests. The arguments after the program name and the
    // flag begin with the mode and base path, which is the layout RunWorker expects.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestTwoPrograms test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoprograms.moc"
