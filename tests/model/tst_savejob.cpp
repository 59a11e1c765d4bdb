/*
 * Drives TdmMain::SaveJob, DeleteJob and DeleteJobById against a fresh test home and checks their
 * effects in the Job, Periodicity, Reminder and Task tables, in the broadcasts sent and in the
 * errors and questions the prompt records. Each test runs with the clock fixed at 08:00 on T by
 * init and reset by cleanup. Most tests set the "datesequence" config number, the horizon up to
 * which series copies are written. The anonymous-namespace helpers build a daily series job, count
 * Job rows, read total_changes() to show whether a save wrote anything, and list a series' dates
 * as day offsets from T. TBroadcasts records broadcasts only while it lives, so tests create it
 * just before the save they watch.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Task.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"
#include "support/RefusingTrigger.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

// Saving and deleting jobs: the series decisions of a save, the change test, reminders and rollback.
class TestSaveJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void seriesTable_data();
    void seriesTable();
    void unchangedSaveWritesNothing_data();
    void unchangedSaveWritesNothing();
    void newSeriesCopies_data();
    void newSeriesCopies();
    void completedLastCopyKeepsSeriesGoing();
    void rebuildWithoutDateLeftKeepsJob();
    void movedReminderStaysOne();
    void deleteJobTakesReminderInSameTransaction();
    void failedCopyRollsBackWholeSave();
    void seriesEditOfACopyWithWorkKeepsTheSeries();
    void failureAfterTheCommitStillCountsAsSaved();
    void refusedWriteSaysWhyInRussian_data();
    void refusedWriteSaysWhyInRussian();
    void taskFollowsItsJobs();
    void aTaskDeletedMeanwhileIsNotLinked();
};

namespace {

// Dates count in days, so T + n is n days after T, and Offsets turns a stored JobDate back into
// that n.
const TDateTime T = EncodeDate(2026, 3, 2);  // a Monday
const QString kNewTitle = QStringLiteral("Новое название");

// Records every broadcast as a {message, w, l} triple while it exists; the destructor clears the
// hook because the lambda captures this and would otherwise write into a destroyed object.
struct TBroadcasts {
    QList<QList<long long>> Sent;
    TBroadcasts() {
        SetBroadcastHook([this](int message, long long w, long long l) { Sent.append({message, w, l}); });
    }
    ~TBroadcasts() { SetBroadcastHook({}); }
    // Matches on the message and its first parameter only, ignoring l; a negative w, as in
    // Has(WM_REMINDER_CHANGED, -reminder), is matched as it stands.
    bool Has(int message, long long w) const {
        for (const auto& sent : Sent)
            if (sent[0] == message && sent[1] == w) return true;
        return false;
    }
};

// Builds an unsaved job whose rule repeats every single day from begin, with EditSeries set so
// that a save treats it as the series. Passing begin 0 leaves DateBegin empty, which the tests
// treat as a job with no rule.
TJob DailyJob(TdmMain& data, const QString& title, TDateTime date, TDateTime begin) {
    TJob job(data);
    job.PlanJob = title;
    job.JobDate = date;
    job.RepeatRule.DateBegin = begin;
    job.RepeatRule.KindPeriodicity = pkDaily;
    job.RepeatRule.NumDay = 1;
    job.EditSeries = true;
    return job;
}

// The where text is pasted into the SQL, and params bind to its ? placeholders in order.
int Count(TdmMain& data, const QString& where, const QVariantList& params = {}) {
    return data.SelectValue(QStringLiteral("select count(*) from Job where ") + where, params).toInt();
}

// total_changes() grows with every row the connection writes, so equal readings before and after a
// save show that the save wrote no row.
int Changes(TdmMain& data) { return data.SelectValue(QStringLiteral("select total_changes()")).toInt(); }

// Returns the dates of all the series' rows in ascending order as whole days from T; for example
// copies on T-2 through T+3 give {-2, -1, 0, 1, 2, 3}.
QList<int> Offsets(TdmMain& data, int series) {
    QList<int> offsets;
    auto rows = data.OpenSQL(QStringLiteral("select JobDate from Job where FidPeriodicity=? order by JobDate"), {series});
    for (; !rows->Eof(); rows->Next()) offsets << int(rows->Value(0).toDouble() - T);
    return offsets;
}

}  // namespace

// With now at 08:00 on T, "today" for the save logic is T; seriesEditOfACopyWithWorkKeepsTheSeries
// moves it to 10:00 on the same day.
void TestSaveJob::init() { TClock::SetNow(T + EncodeTime(8, 0)); }

void TestSaveJob::cleanup() { TClock::Reset(); }

// "subject" picks the record: "series" reloads the first series job (dated T-2), "new" is a fresh
// daily job on T, and "plain" is a saved one-off. "rules" counts Periodicity rows, "inSeries" says
// whether the saved row keeps FidPeriodicity, "othersRetitled" counts rows other than the saved
// one that carry the new title, and "date" is the saved job's offset from T.
void TestSaveJob::seriesTable_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("editSeries");
    QTest::addColumn<int>("result");  // 0: returns 0, 1: the same id, 2: a new id
    QTest::addColumn<int>("rules");
    QTest::addColumn<bool>("inSeries");
    QTest::addColumn<int>("seriesJobs");
    QTest::addColumn<int>("modifiedJobs");
    QTest::addColumn<int>("othersRetitled");
    QTest::addColumn<bool>("jobBroadcast");
    QTest::addColumn<int>("date");
    // The series runs daily from T-2 up to the horizon T+3; its copy on T+2 is modified.
    QTest::newRow("series, timing changed: rebuilt from today") << "series" << "start" << true << 2 << 1 << true << 4 << 0 << 3 << true << 0;
    // With a two-day interval, the rebuild from today yields T and T+2, so one other row carries
    // the new title.
    QTest::newRow("series, rule changed: rebuilt from today") << "series" << "interval" << true << 2 << 1 << true << 2 << 0 << 1 << true << 1;
    // A title change keeps the loaded T-2 row and its id. Of the other five rows, only the four
    // unmodified ones take the title, and T+2 keeps its own.
    QTest::newRow("series, other attribute: following copies take it") << "series" << "title" << true << 1 << 1 << true << 6 << 1 << 4 << true << -2;
    // Removing the rule while editing the series deletes it: SaveJob returns 0, and no Periodicity
    // or series row is left. WM_JOB_CHANGED is still broadcast.
    QTest::newRow("series, rule removed: series deleted") << "series" << "drop-rule" << true << 0 << 0 << false << 0 << 0 << 0 << true << 0;
    // Without EditSeries, only the T-2 row changes and is marked Modified, giving two modified
    // rows; no other row is retitled and no WM_JOB_CHANGED with w 0 goes out.
    QTest::newRow("copy edited alone: becomes modified") << "series" << "title" << false << 1 << 1 << true << 6 << 2 << 0 << false << -2;
    // The edited copy drops out, so five rows remain in the series, and the Periodicity row stays.
    QTest::newRow("copy without rule: leaves the series") << "series" << "drop-rule" << false << 1 << 1 << false << 5 << 1 << 0 << false << -2;
    // A completed copy drops out of the series just as a copy without a rule does.
    QTest::newRow("copy completed: leaves the series") << "series" << "complete" << false << 1 << 1 << false << 5 << 1 << 0 << false << -2;
    // A second rule with copies T to T+3 adds four rows to the first series' six, for ten in all.
    // Its three copies besides the saved job carry the new title, because the title is set before
    // this first save.
    QTest::newRow("new job with rule: new series") << "new" << "title" << true << 2 << 2 << true << 10 << 1 << 3 << true << 0;
    // With EditSeries off, a new job's rule is not stored, so it is saved as a one-off and the
    // first series stays as it was.
    QTest::newRow("new copy: rule not stored") << "new" << "title" << false << 2 << 1 << false << 6 << 1 << 0 << false << 0;
    QTest::newRow("plain job") << "plain" << "title" << false << 1 << 1 << false << 6 << 1 << 0 << false << 0;
}

void TestSaveJob::seriesTable() {
    QFETCH(QString, subject);
    QFETCH(QString, edit);
    QFETCH(bool, editSeries);
    QFETCH(int, result);
    QFETCH(int, rules);
    QFETCH(bool, inSeries);
    QFETCH(int, seriesJobs);
    QFETCH(int, modifiedJobs);
    QFETCH(int, othersRetitled);
    QFETCH(bool, jobBroadcast);
    QFETCH(int, date);
    TTestHome home;
    TdmMain& data = home.Data();
    // With the horizon at T+3, the series starting on T-2 gets six rows, which the check after its
    // save confirms.
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 3);
    TJob first = DailyJob(data, QStringLiteral("Зарядка"), T - 2, T - 2);
    QVERIFY(data.SaveJob(first) > 0);
    QCOMPARE(Count(data, QStringLiteral("FidPeriodicity is not null")), 6);
    // Marks the T+2 copy Modified straight in SQL, so each row can show whether an edit keeps or
    // replaces a modified copy.
    data.ExecSQL(QStringLiteral("update Job set Modified=1 where JobDate=?"), {T + 2});

    // For "new", the record is a fresh daily series on T, and its ID stays 0 until saved; the
    // other subjects start from an empty record and fill it in below.
    TJob job = subject == QLatin1String("new") ? DailyJob(data, QStringLiteral("Прогулка"), T, T) : TJob(data);
    if (subject == QLatin1String("series")) {
        job.SetID(first.ID);
        QCOMPARE(job.Load(), first.ID);
    } else if (subject == QLatin1String("plain")) {
        job.PlanJob = QStringLiteral("Разовое");
        QVERIFY(data.SaveJob(job) > 0);
    }
    job.EditSeries = editSeries;
    job.PlanJob = kNewTitle;
    if (edit == QLatin1String("start")) job.TimePlanStart = EncodeTime(10, 0);
    if (edit == QLatin1String("interval")) job.RepeatRule.NumDay = 2;
    // A DateBegin of 0 is how a rule is removed.
    if (edit == QLatin1String("drop-rule")) job.RepeatRule.DateBegin = 0;
    if (edit == QLatin1String("complete")) job.Completed = true;
    // For "new", before is 0, so result 2 only asks for a positive id.
    const int before = job.ID;

    // Created after the setup saves, so only the broadcasts of the save under test are recorded.
    TBroadcasts broadcasts;
    const int saved = data.SaveJob(job);
    QVERIFY2(home.Prompt.Errors.isEmpty(), qPrintable(home.Prompt.Errors.join('\n')));
    // A level of 0 shows the save closed every transaction it opened.
    QCOMPARE(data.TransactionLevel(), 0);
    if (result == 0) QCOMPARE(saved, 0);
    if (result == 1) QCOMPARE(saved, before);
    if (result == 2) QVERIFY(saved > 0 && saved != before);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Periodicity")).toInt(), rules);
    QCOMPARE(Count(data, QStringLiteral("FidPeriodicity is not null")), seriesJobs);
    QCOMPARE(Count(data, QStringLiteral("Modified=1")), modifiedJobs);
    QCOMPARE(Count(data, QStringLiteral("PlanJob=? and IDJob<>?"), {kNewTitle, saved}), othersRetitled);
    QCOMPARE(broadcasts.Has(WM_JOB_CHANGED, 0), jobBroadcast);
    QCOMPARE(Count(data, QStringLiteral("Modified=0")), 0);  // never stored: NULL follows the series
    // When SaveJob returns 0 there is no saved row to inspect.
    if (saved == 0) return;
    auto row = data.OpenJobs(QString::number(saved));
    QCOMPARE(row->RecordCount(), 1);
    QCOMPARE(!row->IsNull(QStringLiteral("FidPeriodicity")), inSeries);
    QCOMPARE(row->AsFloat(QStringLiteral("JobDate")), T + date);
    QCOMPARE(row->AsString(QStringLiteral("PlanJob")), kNewTitle);
}

void TestSaveJob::unchangedSaveWritesNothing_data() {
    QTest::addColumn<bool>("repeating");
    QTest::newRow("job with every field set") << false;
    QTest::newRow("copy of a series") << true;
}

void TestSaveJob::unchangedSaveWritesNothing() {
    QFETCH(bool, repeating);
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 2);
    // With repeating false, begin is 0 and the job has no rule even though EditSeries is set; the
    // HasRule() check after loading confirms this.
    TJob job = DailyJob(data, QStringLiteral("Отчёт"), T, repeating ? T : 0);
    // Every field is filled, so any field that the change test reads back differently from how it
    // was saved would show up as an extra write.
    job.JobSettingDate = T - 1;
    job.TimePlanStart = EncodeTime(9, 30, 45);
    job.TimePlanStartisPlan = true;
    job.TimePlanExecution = EncodeTime(1, 15);
    job.PlanJobDescription = QStringLiteral("Подробно");
    job.NotShowInWorkDay = true;
    job.RemindFor = 2;
    job.FIDJobPlace = 3;
    job.FIDKindJob = 4;
    job.FidImportance = 5;
    job.FidCustomer = 6;
    job.FidPerson = 7;
    job.FidProject = 8;
    // Fact time, result and completion go on the one-off only, because a copy with booked work or
    // completion leaves its series.
    if (!repeating) {
        job.TimeFactExecution = EncodeTime(0, 40, 10);
        job.Maked = QStringLiteral("Сделано");
        job.Completed = true;
    }
    const int id = data.SaveJob(job);
    QVERIFY(id > 0);

    TJob loaded(data, id);
    QCOMPARE(loaded.Load(), id);
    QCOMPARE(loaded.RepeatRule.HasRule(), repeating);
    // The saved record is reloaded first, so the next save compares a stored state with itself.
    const int changes = Changes(data);
    TBroadcasts broadcasts;
    QCOMPARE(data.SaveJob(loaded), id);
    QCOMPARE(Changes(data), changes);
    QVERIFY(broadcasts.Sent.isEmpty());
    // Even a series copy saved unchanged is not marked modified.
    QCOMPARE(loaded.Modified, 0);

    // A real change is written.
    loaded.PlanJob += QLatin1Char('!');
    QCOMPARE(data.SaveJob(loaded), id);
    // A one-character title change must raise total_changes(), so the unchanged case is not
    // passing just because nothing is ever written.
    QVERIFY(Changes(data) > changes);
}

void TestSaveJob::newSeriesCopies_data() {
    QTest::addColumn<int>("horizon");
    QTest::addColumn<int>("begin");
    QTest::addColumn<QList<int>>("dates");
    // A horizon of 0 means the config number is never set.
    QTest::newRow("no horizon yet: the job alone") << 0 << 0 << QList<int>{0};
    QTest::newRow("copies up to the horizon") << 3 << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("horizon already behind the job") << -5 << 0 << QList<int>{0};
    // The rule begins on T+3 while the job sits on T, so the job keeps offset 0, and copies follow
    // only from T+3 up to the horizon T+5.
    QTest::newRow("rule begins later: no copy before it") << 5 << 3 << QList<int>{0, 3, 4, 5};
}

void TestSaveJob::newSeriesCopies() {
    QFETCH(int, horizon);
    QFETCH(int, begin);
    QFETCH(QList<int>, dates);
    TTestHome home;
    TdmMain& data = home.Data();
    if (horizon != 0) data.SetConfigNumber(QStringLiteral("datesequence"), T + horizon);
    TJob job = DailyJob(data, QStringLiteral("Полив"), T, T + begin);
    job.RemindFor = 1;
    QVERIFY(data.SaveJob(job) > 0);
    QVERIFY(job.FidPeriodicity > 0);
    QCOMPARE(Offsets(data, job.FidPeriodicity), dates);
    // With RemindFor set, each row of the series gets its own Reminder row, so both counts equal
    // the number of dates.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), dates.size());
    QCOMPARE(Count(data, QStringLiteral("PlanJob='Полив' and Modified is null and RemindFor=1")), dates.size());
}

// Finished work leaves the series, but the series keeps a following copy ahead.
void TestSaveJob::completedLastCopyKeepsSeriesGoing() {
    TTestHome home;
    TdmMain& data = home.Data();
    // With the horizon at T, the series holds only the job itself before work is booked on it.
    data.SetConfigNumber(QStringLiteral("datesequence"), T);
    TJob job = DailyJob(data, QStringLiteral("Зарядка"), T, T);
    QVERIFY(data.SaveJob(job) > 0);
    const int series = job.FidPeriodicity;
    TJob copy(data, job.ID);
    copy.Load();
    copy.TimeFactExecution = EncodeTime(0, 20);
    QCOMPARE(data.SaveJob(copy), job.ID);
    // Booking fact time takes the copy out of its series in both the record and the row, and
    // clears its rule.
    QCOMPARE(copy.FidPeriodicity, 0);
    QVERIFY(!copy.RepeatRule.HasRule());
    QVERIFY(data.SelectValue(QStringLiteral("select FidPeriodicity from Job where IDJob=?"), {job.ID}).isNull());
    // The series gets a fresh copy on T+1, even though the horizon is T, so it does not run out.
    QCOMPARE(Offsets(data, series), QList<int>{1});
    QCOMPARE(Count(data, QStringLiteral("FidPeriodicity=? and Modified is null and TimeFactExecution is null"), {series}), 1);
}

// A series edit that leaves the rule no date from today on keeps the edited job as its one member.
void TestSaveJob::rebuildWithoutDateLeftKeepsJob() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 3);
    // The series runs from T-5 up to T+3 before the edit.
    TJob job = DailyJob(data, QStringLiteral("Курс"), T - 5, T - 5);
    QVERIFY(data.SaveJob(job) > 0);
    job.EditSeries = true;
    // Ending the rule on T-1 leaves it no date from today on.
    job.RepeatRule.DateEnd = T - 1;
    const int id = data.SaveJob(job);
    QVERIFY(id > 0);
    // Only the edited job on T-5 remains in the series, and the Periodicity row stores the new end
    // date.
    QCOMPARE(Offsets(data, job.FidPeriodicity), QList<int>{-5});
    QCOMPARE(data.SelectValue(QStringLiteral("select DateEnd from Periodicity")).toDouble(), T - 1);
}

void TestSaveJob::movedReminderStaysOne() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    // The job is eight days ahead at 09:00, so a twelve-hour reminder falls at 21:00 on T+7.
    job.JobDate = T + 8;
    job.TimePlanStart = EncodeTime(9, 0);
    job.RemindFor = 2;  // 15 minutes
    QVERIFY(data.SaveJob(job) > 0);
    TBroadcasts broadcasts;
    job.RemindFor = 7;  // 12 hours
    QVERIFY(data.SaveJob(job) > 0);
    const int reminder = data.SelectValue(QStringLiteral("select idReminder from Reminder")).toInt();
    // Changing RemindFor moves the existing reminder rather than adding a second one, and its id
    // is broadcast.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 1);
    QCOMPARE(data.SelectValue(QStringLiteral("select DateTimeReminder from Reminder")).toDouble(),
             T + 7 + EncodeTime(21, 0));
    QVERIFY(broadcasts.Has(WM_REMINDER_CHANGED, reminder));
    job.RemindFor = 0;
    QVERIFY(data.SaveJob(job) > 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
    // Setting RemindFor to 0 deletes the reminder, and the removal is announced with its id
    // negated.
    QVERIFY(broadcasts.Has(WM_REMINDER_CHANGED, -reminder));
}

void TestSaveJob::deleteJobTakesReminderInSameTransaction() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.JobDate = T;
    job.RemindFor = 1;
    QVERIFY(data.SaveJob(job) > 0);
    // Loads the due reminders into the in-memory list, which later checks show is kept in step
    // with deletes.
    data.LoadDueReminders();
    QCOMPARE(data.Reminders().size(), 1);

    // A delete that fails keeps the reminder too.
    AddRefusingTrigger(data, QStringLiteral("KeepJobs"), QStringLiteral("before delete"), QStringLiteral("Job"),
                       QStringLiteral("удаление запрещено"));
    // The trigger refuses the delete, so DeleteJobById returns 0 and reports one error carrying
    // the trigger's text.
    QCOMPARE(data.DeleteJobById(job.ID), 0);
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(home.Prompt.Errors[0].contains(QStringLiteral("удаление запрещено")));
    // The reminder row and the job's RemindFor survive the refused delete, because both are
    // written in one transaction.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 1);
    QCOMPARE(data.SelectValue(QStringLiteral("select RemindFor from Job")).toInt(), 1);
    QCOMPARE(data.TransactionLevel(), 0);

    DropRefusingTrigger(data, QStringLiteral("KeepJobs"), QStringLiteral("Job"));
    QCOMPARE(data.DeleteJobById(job.ID), job.ID);
    QCOMPARE(Count(data, QStringLiteral("1=1")), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
    // A successful delete removes the job and its reminder from the tables and from the in-memory
    // list.
    QVERIFY(data.Reminders().isEmpty());
}

// A copy's save runs in its own inner transaction; its failure undoes the whole outer save.
void TestSaveJob::failedCopyRollsBackWholeSave() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 6);
    // The trigger refuses only the insert of the copy dated T+4, so the first copies are written
    // before the save fails.
    AddRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("before insert"), QStringLiteral("Job"),
                       QStringLiteral("копия не записана"), QStringLiteral("new.JobDate=%1").arg(T + 4));
    TJob job = DailyJob(data, QStringLiteral("Зарядка"), T, T);
    job.RemindFor = 3;
    const int changes = Changes(data);
    QCOMPARE(data.SaveJob(job), 0);
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(home.Prompt.Errors[0].contains(QStringLiteral("копия не записана")));
    QCOMPARE(data.TransactionLevel(), 0);
    QCOMPARE(Count(data, QStringLiteral("1=1")), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Periodicity")).toInt(), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
    // Nor does the list of due reminders keep one of the copies that were rolled back.
    QVERIFY(data.Reminders().isEmpty());
    // The record is as it was, so saving again after the cause is gone works.
    QCOMPARE(job.ID, 0);
    QCOMPARE(job.FidPeriodicity, 0);
    DropRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("Job"));
    QVERIFY(Changes(data) >= changes);
    QVERIFY(data.SaveJob(job) > 0);
    // With the trigger gone, the copies run from T to the horizon T+6.
    QCOMPARE(Offsets(data, job.FidPeriodicity), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
}

void TestSaveJob::seriesEditOfACopyWithWorkKeepsTheSeries() {
    TTestHome home;
    TdmMain& data = home.Data();
    // The time is moved to 10:00, but today is still T.
    TClock::SetNow(T + EncodeTime(10, 0));
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 3);
    TJob series = DailyJob(data, QStringLiteral("Зарядка"), T, T);
    series.EditSeries = true;
    QVERIFY(data.SaveJob(series) > 0);
    const int count = Count(data, QStringLiteral("1=1"));
    // Time booked on today's copy straight from the day column.
    const int today = data.SelectValue(QStringLiteral("select IDJob from Job where JobDate=?"), {T}).toInt();
    data.ExecSQL(QStringLiteral("update Job set TimeFactExecution=? where IDJob=?"), {EncodeTime(0, 20), today});

    TJob copy(data, today);
    QCOMPARE(copy.Load(), today);
    copy.EditSeries = true;
    copy.PlanJob = kNewTitle;
    // The return value is not checked here; the checks that follow read the tables instead.
    data.SaveJob(copy);
    // A series edit of a copy with booked work neither rebuilds the series nor adds rows. The copy
    // keeps its id, takes the new title and keeps its 20 minutes.
    QCOMPARE(Count(data, QStringLiteral("1=1")), count);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Periodicity")).toInt(), 1);
    TJob stored(data, today);
    QCOMPARE(stored.Load(), today);
    QCOMPARE(stored.PlanJob, kNewTitle);
    QCOMPARE(FormatDuration(stored.TimeFactExecution), QStringLiteral("00:20"));
}

void TestSaveJob::failureAfterTheCommitStillCountsAsSaved() {
    TTestHome home;
    TdmMain& data = home.Data();
    TTask task(data);
    task.NameTask = QStringLiteral("Отчёт");
    QVERIFY(task.Save() > 0);
    // A window that fails to re-read its list on the news of the task.
    SetBroadcastHook([](int message, long long, long long) {
        if (message == WM_TASK_CHANGED) throw EDatabaseError(QStringLiteral("список не перечитан"));
    });
    TJob job(data);
    job.PlanJob = QStringLiteral("Часть отчёта");
    job.FIDTask = task.ID;
    job.Completed = true;
    const int id = data.SaveJob(job);
    // The thrown error is shown as the only prompt error, yet SaveJob returns the id and
    // SaveJobFailed() stays false, because the job row is already stored.
    QVERIFY(id > 0);
    QCOMPARE(job.ID, id);
    QVERIFY(!data.SaveJobFailed());
    QCOMPARE(home.Prompt.Errors, QStringList{QStringLiteral("список не перечитан")});
    // The hook that throws is still installed during this delete, which is expected to return the
    // id.
    QCOMPARE(data.DeleteJob(job), id);
    SetBroadcastHook({});
    QCOMPARE(Count(data, QStringLiteral("1=1")), 0);
}

void TestSaveJob::refusedWriteSaysWhyInRussian_data() {
    QTest::addColumn<QString>("pragma");
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << "max_page_count" << "Диск переполнен";
    QTest::newRow("read-only file") << "query_only" << "только для чтения";
}

void TestSaveJob::refusedWriteSaysWhyInRussian() {
    QFETCH(QString, pragma);
    // The full-disk row is skipped on the server because max_page_count is a setting of the file
    // engine.
    if (pragma == QLatin1String("max_page_count")) SKIP_ON_SERVER("a full disk is made with the file engine's own setting");
    TTestHome home;
    TdmMain& data = home.Data();
    TJob stored(data);
    stored.PlanJob = QStringLiteral("Было");
    QVERIFY(data.SaveJob(stored) > 0);
    // The base may not grow by a page more, or may not be written at all.
    if (pragma == QLatin1String("max_page_count"))
        data.ExecSQL(QStringLiteral("pragma max_page_count=") + data.SelectValue(QStringLiteral("pragma page_count")).toString());
    else
        RefuseWritesOfConnection(data, true);

    TJob job(data);
    job.PlanJob = QStringLiteral("Новое");
    // A 200000-character description forces the write to need new pages.
    job.PlanJobDescription = QString(200000, QLatin1Char('x'));
    QCOMPARE(data.SaveJob(job), 0);
    // A failed insert leaves ID at 0.
    QCOMPARE(job.ID, 0);
    stored.PlanJob = QStringLiteral("Стало");
    stored.PlanJobDescription = job.PlanJobDescription;
    // A failed update leaves the in-memory record with its new values.
    QCOMPARE(data.SaveJob(stored), 0);
    // The record still holds what was to be written, ready for another try.
    QCOMPARE(stored.PlanJob, QStringLiteral("Стало"));

    QCOMPARE(home.Prompt.Errors.size(), 2);
    QFETCH(QString, message);
    // Only the first line of each error is checked for the expected message.
    for (const QString& error : std::as_const(home.Prompt.Errors))
        QVERIFY2(error.section(QLatin1Char('\n'), 0, 0).contains(message), qPrintable(error));
    QCOMPARE(data.TransactionLevel(), 0);
    // Only the first job's original title is stored, so neither refused write left anything
    // behind.
    QCOMPARE(data.SelectValue(QStringLiteral("select group_concat(PlanJob) from Job")).toString(), QStringLiteral("Было"));
}

void TestSaveJob::taskFollowsItsJobs() {
    TTestHome home;
    TdmMain& data = home.Data();
    TBroadcasts broadcasts;
    TTask first(data), second(data);
    first.NameTask = QStringLiteral("Отчёт");
    second.NameTask = QStringLiteral("Смета");
    QVERIFY(first.Save() > 0 && second.Save() > 0);
    TJob job(data);
    job.PlanJob = QStringLiteral("Написать");
    job.JobDate = T - 1;
    job.FIDTask = first.ID;
    // Saving a job dated T-1 for a task sets that task's DateFactStart to T-1.
    QVERIFY(job.Save() > 0);
    QCOMPARE(data.SelectValue("select DateFactStart from Task where IDTask=?", {first.ID}).toDouble(), T - 1);
    // Completing the task's last open job asks; the answer completes the task on the job's date.
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    job.Completed = true;
    QVERIFY(job.Save() > 0);
    QCOMPARE(home.Prompt.Questions.value(0), QStringLiteral("Пометить задачу Отчёт завершенной?"));
    QCOMPARE(data.SelectValue("select Percent from Task where IDTask=?", {first.ID}).toInt(), 100);
    QVERIFY(broadcasts.Has(WM_TASK_CHANGED, first.ID));
    // Moved to another task, the job leaves the first one open again and without a start.
    job.FIDTask = second.ID;
    job.Completed = false;
    // Moving the job to the second task resets the first to 0 percent with no completion or start
    // date, and gives the second the job's date as its start.
    QVERIFY(job.Save() > 0);
    QCOMPARE(data.SelectValue("select Percent from Task where IDTask=?", {first.ID}).toInt(), 0);
    QVERIFY(data.SelectValue("select DateFactCompletion from Task where IDTask=?", {first.ID}).isNull());
    QVERIFY(data.SelectValue("select DateFactStart from Task where IDTask=?", {first.ID}).isNull());
    QCOMPARE(data.SelectValue("select DateFactStart from Task where IDTask=?", {second.ID}).toDouble(), T - 1);
}

void TestSaveJob::aTaskDeletedMeanwhileIsNotLinked() {
    TTestHome home;
    TdmMain& data = home.Data();
    TTask task(data);
    task.NameTask = QStringLiteral("Этап");
    task.Save();
    TJob linked(data);
    linked.PlanJob = QStringLiteral("Старое дело");
    linked.JobDate = T;
    linked.FIDTask = task.ID;
    QVERIFY(data.SaveJob(linked) > 0);
    // The other program deletes the task without looking at this base's jobs.
    data.ExecSQL(QStringLiteral("delete from Task where IDTask=?"), {task.ID});

    TJob fresh(data);
    fresh.PlanJob = QStringLiteral("Новое дело");
    fresh.JobDate = T;
    fresh.FIDTask = task.ID;
    // A new job linking the deleted task is refused with an error: SaveJob returns 0 and ID stays
    // 0, and no row is added.
    QCOMPARE(data.SaveJob(fresh), 0);
    QCOMPARE(fresh.ID, 0);
    QVERIFY(home.Prompt.Errors.value(0).contains(QStringLiteral("Задача дела удалена")));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 1);

    // A job already pointing at the lost task still saves its other changes.
    linked.PlanJob = kNewTitle;
    // A job already pointing at the deleted task still saves its other changes under its own id.
    QCOMPARE(data.SaveJob(linked), linked.ID);
    QCOMPARE(data.SelectValue(QStringLiteral("select PlanJob from Job where IDJob=?"), {linked.ID}).toString(), kNewTitle);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSaveJob)
#include "tst_savejob.moc"
