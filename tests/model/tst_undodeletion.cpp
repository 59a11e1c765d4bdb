/*
 * Checks that a deletion can be undone. Each test builds rows in a fresh TTestHome database and
 * deletes them through the model's own calls, which add an entry to the deletion log. It then runs
 * TUndoDeletion::Run for a program kind and compares a snapshot of the tables with the one taken
 * before the deletion. init pins the clock to 08:00 on T and cleanup resets it, so log times and
 * ages depend only on the clock moves a test makes itself. A refused undo must leave the tables,
 * the log and the transaction state as they were, and the log is bounded by TDeletionLog::kKept
 * entries and kKeptDays days.
 */
#include <QtTest>

#include "lists/TaskDelete.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/UndoDeletion.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/RuleFixture.h"
#include "support/TableSnapshot.h"
#include "support/RefusingTrigger.h"
#include "support/TestHome.h"

// Undoing a deletion: what comes back, what is refused, and how long deletions are kept.
class TestUndoDeletion : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void seriesComesBackWholeWithItsRule_data();
    void seriesComesBackWholeWithItsRule();
    void taskComesBackWithLinksAndRollUps_data();
    void taskComesBackWithLinksAndRollUps();
    void referencesComeBack_data();
    void referencesComeBack();
    void refusedUndoLeavesNothingHalfRestored_data();
    void refusedUndoLeavesNothingHalfRestored();
    void theLastTwentyAreKeptInOrder();
    void deletionsOlderThanThirtyDaysAreGone();
    void eachKindOfProgramUndoesItsOwn();
    void aRolledBackDeletionLeavesNoEntry();
};

namespace {

const TDateTime T = EncodeDate(2026, 3, 2);  // a Monday

// With an empty list the one-argument TableSnapshot overload is used; otherwise only the listed
// tables are passed on.
QString Snapshot(TdmMain& data, const QStringList& tables = {}) {
    return tables.isEmpty() ? TableSnapshot(data) : TableSnapshot(data, tables);
}

// The table name is spliced into the query text because SQL cannot bind a table name as a
// parameter.
int Count(TdmMain& data, const QString& table) {
    return data.SelectValue(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Counts every log row, whatever program kind made it, so it also sees entries that Last or Run
// for one kind pass over.
int LogSize(TdmMain& data) {
    return Count(data, TDeletionLog::Table());
}

// A daily series made as the job editor makes it, with a reminder on every copy; its first job's
// id.
int MakeSeries(TdmMain& data, int taskId = 0) {
    // The horizon is extended first so that saving the daily rule from T creates copies on T
    // through T + 6, seven in all, which the series test relies on.
    data.ExtendSeriesHorizon(T + 6);
    TJob job(data);
    job.PlanJob = QStringLiteral("Планёрка");
    job.JobSettingDate = T;
    job.JobDate = T;
    job.TimePlanStart = EncodeTime(10, 0);
    job.TimePlanExecution = EncodeTime(0, 30);
    job.RemindFor = 2;
    job.FIDTask = taskId;
    job.RepeatRule = MakeRule(pkDaily, 1, 0, 0, DaysToDate(T));
    job.EditSeries = true;
    return data.SaveJob(job);
}

}  // namespace

void TestUndoDeletion::init() {
    // Every test starts at 08:00 on T and the retention tests move the clock forward from here;
    // cleanup returns to the real clock so no pinned time outlives the test.
    TClock::SetNow(T + EncodeTime(8, 0));
}

void TestUndoDeletion::cleanup() {
    TClock::Reset();
}

void TestUndoDeletion::seriesComesBackWholeWithItsRule_data() {
    // Both ways of removing a series must log the same description and be undone to the same
    // snapshot.
    QTest::addColumn<bool>("byEditor");
    QTest::newRow("deleted whole") << false;
    QTest::newRow("repetition removed in the editor") << true;
}

void TestUndoDeletion::seriesComesBackWholeWithItsRule() {
    QFETCH(bool, byEditor);
    TTestHome home;
    TdmMain& data = home.Data();
    const int first = MakeSeries(data);
    QVERIFY(first > 0);
    // A daily rule from T with the horizon at T + 6 gives at least seven jobs, and the reminder
    // count must match the job count, one reminder per copy.
    QVERIFY(Count(data, "Job") >= 7);
    QCOMPARE(Count(data, "Reminder"), Count(data, "Job"));
    const QString before = Snapshot(data);
    TJob job(data, first);
    QVERIFY(job.Load() != 0);
    if (byEditor) {
        job.EditSeries = true;
        // With EditSeries set, clearing the rule's start date is how the editor takes the
        // repetition away; SaveJob then returns 0 while SaveJobFailed stays false, which is the
        // success case here.
        job.RepeatRule.DateBegin = 0;
        QCOMPARE(data.SaveJob(job), 0);
        QVERIFY(!data.SaveJobFailed());
    } else {
        QVERIFY(data.DeleteWholeSeries(job));
    }
    // Counts cannot be negative, so a zero sum means the copies, the rule and the reminders are
    // all gone.
    QCOMPARE(Count(data, "Job") + Count(data, "Periodicity") + Count(data, "Reminder"), 0);
    QCOMPARE(TDeletionLog::Last(data, TProgramKind::Window),
             QStringLiteral("повторяющееся дело «Планёрка»"));

    // Run restores the newest entry made in the window and takes it out of the log, which is why
    // the log size is back to zero below.
    const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
    QVERIFY2(result.Done, qPrintable(result.Error));
    QCOMPARE(result.Description, QStringLiteral("повторяющееся дело «Планёрка»"));
    QCOMPARE(Snapshot(data), before);
    QCOMPARE(LogSize(data), 0);
    // The series goes on as before: the copies past the horizon follow its rule.
    data.ExtendSeriesHorizon(T + 8);
    // Dates compare as day numbers, so the newest copy lands exactly on T + 8 once the horizon
    // moves there.
    QCOMPARE(data.SelectValue("select max(JobDate) from Job").toDouble(), T + 8);
}

void TestUndoDeletion::taskComesBackWithLinksAndRollUps_data() {
    QTest::addColumn<QString>("deleted");
    QTest::newRow("a subtask") << "subtask";
    QTest::newRow("the first job of a task") << "job";
    QTest::newRow("two jobs of a task at once") << "jobs";
}

void TestUndoDeletion::taskComesBackWithLinksAndRollUps() {
    QFETCH(QString, deleted);
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int project =
        InsertRow(data, "Project", {{"NameProject", "Сайт"}, {"FIDCustomer", customer}});
    // The parent gets three subtasks with Laboriousness 2/24, 6/24 and 1/24; Вёрстка is already
    // finished and is the only one tied to the customer and the project.
    const int parent =
        InsertRow(data, "Task", {{"NameTask", "Проект"}, {"DatePlanCompletion", T + 30}});
    InsertRow(data, "Task",
              {{"NameTask", "Дизайн"},
               {"FIDParentTask", parent},
               {"Laboriousness", 2.0 / 24},
               {"Percent", 50},
               {"DatePlanCompletion", T + 10}});
    const int child = InsertRow(data, "Task",
                                {{"NameTask", "Вёрстка"},
                                 {"FIDParentTask", parent},
                                 {"Laboriousness", 6.0 / 24},
                                 {"Percent", 100},
                                 {"DatePlanCompletion", T + 20},
                                 {"FIDCustomer", customer},
                                 {"FIDProject", project},
                                 {"DateFactCompletion", T - 1}});
    const int work =
        InsertRow(data, "Task",
                  {{"NameTask", "Тексты"}, {"FIDParentTask", parent}, {"Laboriousness", 1.0 / 24}});
    // Тексты has two completed jobs, on T − 3 and T − 1, and an open one on T + 1, so deleting
    // jobs moves the task's fact start.
    const int early = InsertRow(data, "Job",
                                {{"PlanJob", "Черновик"},
                                 {"FIDTask", work},
                                 {"JobDate", T - 3},
                                 {"Completed", 1},
                                 {"FidProject", project}});
    const int later =
        InsertRow(data, "Job",
                  {{"PlanJob", "Правка"}, {"FIDTask", work}, {"JobDate", T - 1}, {"Completed", 1}});
    InsertRow(data, "Job",
              {{"PlanJob", "Вычитка"}, {"FIDTask", work}, {"JobDate", T + 1}, {"Completed", 0}});
    // The roll-ups are computed before the snapshot, so the undo must bring back the values as
    // they were, not the ones recomputed after the deletion.
    data.CheckTaskCompletionById(work);
    data.RollUpTask(parent);
    const QString before = Snapshot(data);

    if (deleted == "subtask") {
        QCOMPARE(DeleteUnusedTask(data, child), TTaskDeleteResult::Deleted);
        QCOMPARE(TDeletionLog::Last(data, TProgramKind::Window),
                 QStringLiteral("задача «Вёрстка»"));
    } else if (deleted == "job") {
        QCOMPARE(data.DeleteJobById(early), early);
        QCOMPARE(TDeletionLog::Last(data, TProgramKind::Window), QStringLiteral("дело «Черновик»"));
    } else {
        QCOMPARE(data.DeleteJobs({early, later}), 2);
        QCOMPARE(TDeletionLog::Last(data, TProgramKind::Window), QStringLiteral("2 дела"));
        // Two jobs deleted in one call make a single log entry described by their count.
        QCOMPARE(LogSize(data), 1);
    }
    // The roll-ups followed the deletion.
    auto value = [&](const char* column, int id) {
        return data
            .SelectValue(QStringLiteral("select %1 from Task where IDTask=?").arg(column), {id})
            .toDouble();
    };
    // Without Вёрстка the parent sums the remaining subtasks, 2/24 + 1/24 = 3/24. For the job
    // cases the fact start of Тексты moves to the earliest remaining job: T − 1 once the job on T
    // − 3 is gone, and T + 1 once both completed jobs are gone, though that job is not completed.
    if (deleted == "subtask")
        QCOMPARE(value("Laboriousness", parent), 3.0 / 24);
    else
        QCOMPARE(value("DateFactStart", work), deleted == "job" ? T - 1 : T + 1);

    // The undo has to reverse both the deletion and the roll-ups it caused to get back to the
    // first snapshot.
    const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
    QVERIFY2(result.Done, qPrintable(result.Error));
    QCOMPARE(Snapshot(data), before);
}

void TestUndoDeletion::referencesComeBack_data() {
    // Each row names the table whose record is deleted and the description the undo must report.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("description");
    QTest::newRow("customer") << "Customer"
                              << "заказчик «Ромашка»";
    QTest::newRow("person") << "Person"
                            << "контакт «Иванов»";
    QTest::newRow("project") << "Project"
                             << "проект «Сайт»";
    QTest::newRow("event") << "Events"
                           << "событие «День рождения»";
    QTest::newRow("free reminder") << "Reminder"
                                   << "напоминание «Позвонить»";
}

void TestUndoDeletion::referencesComeBack() {
    QFETCH(QString, table);
    QFETCH(QString, description);
    TTestHome home;
    TdmMain& data = home.Data();
    // The rows are chained customer, contact, project, so a deletion may reach records that point
    // at the deleted one; whatever it changed, the snapshot after the undo must match.
    const int customer =
        InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}, {"PhoneCustomer", "123"}});
    const int person =
        InsertRow(data, "Person", {{"NamePerson", "Иванов"}, {"FIDCustomer", customer}});
    const int project =
        InsertRow(data, "Project", {{"NameProject", "Сайт"}, {"FIDPerson", person}});
    const int event = InsertRow(
        data, "Events",
        {{"NameEvent", "День рождения"}, {"DayEvent", 5}, {"MonthEvent", 3}, {"TypeofEvent", 1}});
    const int reminder =
        InsertRow(data, "Reminder", {{"TextReminder", "Позвонить"}, {"DateTimeReminder", T + 0.5}});
    const QString before = Snapshot(data);
    if (table == "Customer") QCOMPARE(data.DeleteCustomer(customer), customer);
    if (table == "Person") QCOMPARE(data.DeletePerson(person), person);
    if (table == "Project") QCOMPARE(data.DeleteProject(project), project);
    if (table == "Events") QVERIFY(data.DeleteEvent(event));
    // A free reminder is deleted through StopReminder, which reports 0 here.
    if (table == "Reminder") QCOMPARE(data.StopReminder(reminder, true), 0);
    // Makes sure the deletion really changed something, otherwise the final comparison would pass
    // without testing the undo.
    QCOMPARE(Snapshot(data) == before, false);
    const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
    QVERIFY2(result.Done, qPrintable(result.Error));
    QCOMPARE(result.Description, description);
    QCOMPARE(Snapshot(data), before);
}

void TestUndoDeletion::refusedUndoLeavesNothingHalfRestored_data() {
    // change picks what happens after the deletion to block the undo; reason is the expected
    // message, with %1 standing for the blocking record's number.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the task of a job deleted since")
        << "task"
        << "Отменить удаление нельзя: с тех пор удалено то, на что ссылается восстанавливаемая "
           "запись (задача №%1).";
    QTest::newRow("the customer of a contact deleted since")
        << "customer"
        << "Отменить удаление нельзя: с тех пор удалено то, на что ссылается восстанавливаемая "
           "запись (заказчик №%1).";
    QTest::newRow("the task of a job given a subtask since")
        << "subtask"
        << "Отменить удаление нельзя: у задачи №%1 с тех пор появились подзадачи, а дело можно "
           "запланировать только на задачу без подзадач.";
    QTest::newRow("the parent of a subtask given a job since")
        << "parent"
        << "Отменить удаление нельзя: на задачу №%1 с тех пор запланированы дела, и подзадач у неё "
           "быть "
           "не может.";
    QTest::newRow("the id taken since")
        << "id"
        << "Отменить удаление нельзя: в базе уже есть другая запись с тем же номером (дело №%1).";
}

void TestUndoDeletion::refusedUndoLeavesNothingHalfRestored() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int person =
        InsertRow(data, "Person", {{"NamePerson", "Иванов"}, {"FIDCustomer", customer}});
    const int task = InsertRow(data, "Task", {{"NameTask", "Отчёт"}});
    const int free = InsertRow(data, "Job", {{"PlanJob", "Без задачи"}, {"JobDate", T}});
    const int linked =
        InsertRow(data, "Job", {{"PlanJob", "По задаче"}, {"JobDate", T}, {"FIDTask", task}});
    InsertRow(data, "Reminder", {{"FIDJob", free}, {"DateTimeReminder", T + 0.4}});
    // missing is the id that goes into reason's %1 once the case is set up.
    int missing = 0;
    if (change == "parent") {
        // Jobs on the task are cleared before the leaf is deleted, so it is the job planned on the
        // task afterwards that keeps the leaf from coming back.
        const int leaf = InsertRow(data, "Task", {{"NameTask", "Раздел"}, {"FIDParentTask", task}});
        data.ExecSQL("delete from Job where FIDTask=?", {task});
        QCOMPARE(DeleteUnusedTask(data, leaf), TTaskDeleteResult::Deleted);
        InsertRow(data, "Job", {{"PlanJob", "Новое"}, {"JobDate", T}, {"FIDTask", task}});
        missing = task;
    } else if (change == "customer") {
        // The contact is deleted from the window and the customer's deletion is logged for the
        // command line, so the newest window entry is the contact, whose customer is now gone.
        QCOMPARE(data.DeletePerson(person), person);
        // Another program, from the command line, deletes the customer the contact pointed to.
        data.ProgramKind = TProgramKind::CommandLine;
        QCOMPARE(data.DeleteCustomer(customer), customer);
        missing = customer;
    } else {
        // Both jobs go into one entry, and each later change is made as the command line so that
        // entry stays the window's newest: the task deleted, the task given a subtask, or the
        // linked job's id taken by a raw insert.
        QCOMPARE(data.DeleteJobs({free, linked}), 2);
        data.ProgramKind = TProgramKind::CommandLine;
        if (change == "task") {
            QCOMPARE(DeleteUnusedTask(data, task), TTaskDeleteResult::Deleted);
            missing = task;
        } else if (change == "subtask") {
            InsertRow(data, "Task", {{"NameTask", "Раздел"}, {"FIDParentTask", task}});
            missing = task;
        } else {
            data.ExecSQL("insert into Job (IDJob, PlanJob) values (?, 'Чужое')", {linked});
            missing = linked;
        }
    }
    // Any later deletion is logged for the window again; Run below looks only at the window's
    // entries.
    data.ProgramKind = TProgramKind::Window;
    const QString before = Snapshot(data);
    const int logged = LogSize(data);
    const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
    QVERIFY(!result.Done);
    // The refusal must name the record that blocks the undo.
    QCOMPARE(result.Error, reason.arg(missing));
    QCOMPARE(Snapshot(data), before);
    // Still offered: the conflict may be resolved and the undo tried again.
    QCOMPARE(LogSize(data), logged);
    // A refused undo must also have closed its transaction.
    QVERIFY(!data.InTransaction());
}

void TestUndoDeletion::theLastTwentyAreKeptInOrder() {
    TTestHome home;
    TdmMain& data = home.Data();
    // kKept + 5 events are deleted one by one, a minute apart, so every entry has its own time and
    // the undo order is fixed.
    for (int i = 1; i <= TDeletionLog::kKept + 5; ++i) {
        const int event = InsertRow(data, "Events",
                                    {{"NameEvent", QStringLiteral("Событие %1").arg(i)},
                                     {"DayEvent", 1},
                                     {"MonthEvent", 1},
                                     {"TypeofEvent", 1}});
        QVERIFY(data.DeleteEvent(event));
        TClock::SetNow(TClock::Now() + EncodeTime(0, 1));
    }
    // Only the newest kKept entries remain, so the first five deletions can no longer be undone.
    QCOMPARE(LogSize(data), TDeletionLog::kKept);
    // Undo goes newest first: i runs from kKept + 5 down to 6, the numbers of the events still in
    // the log.
    for (int i = TDeletionLog::kKept + 5; i > 5; --i) {
        const TUndoDeletion::TResult result = TUndoDeletion::Run(data, TProgramKind::Window);
        QVERIFY2(result.Done, qPrintable(result.Error));
        QCOMPARE(result.Description, QStringLiteral("событие «Событие %1»").arg(i));
    }
    const TUndoDeletion::TResult none = TUndoDeletion::Run(data, TProgramKind::Window);
    QVERIFY(!none.Done);
    QCOMPARE(none.Error,
             QStringLiteral("Нет удалений, сделанных в окне программы, которые можно отменить."));
    // The kKept restored events are back, and events 1 to 5 stay deleted.
    QCOMPARE(Count(data, "Events"), TDeletionLog::kKept);
}

void TestUndoDeletion::deletionsOlderThanThirtyDaysAreGone() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int old = InsertRow(data, "Customer", {{"NameCustomer", "Старый"}});
    const int recent = InsertRow(data, "Customer", {{"NameCustomer", "Недавний"}});
    data.DeleteCustomer(old);
    TClock::SetNow(TClock::Now() + 20);
    data.DeleteCustomer(recent);
    // old was deleted at the start and recent 20 days later; after this move old is 20 + kKeptDays
    // − 19 = kKeptDays + 1 days old and recent is kKeptDays − 19 days old.
    TClock::SetNow(TClock::Now() + TDeletionLog::kKeptDays - 19);
    // The first is 31 days old: only the second can come back.
    QCOMPARE(TDeletionLog::Last(data, TProgramKind::Window), QStringLiteral("заказчик «Недавний»"));
    QVERIFY(TUndoDeletion::Run(data, TProgramKind::Window).Done);
    // The second undo finds nothing: old's entry is past the limit and, as the count shows, gone
    // from the log table as well.
    QVERIFY(!TUndoDeletion::Run(data, TProgramKind::Window).Done);
    QCOMPARE(LogSize(data), 0);
    // group_concat joins the names of every customer left, so a single name means only the recent
    // customer came back.
    QCOMPARE(data.SelectValue("select group_concat(NameCustomer) from Customer").toString(),
             QStringLiteral("Недавний"));
}

void TestUndoDeletion::eachKindOfProgramUndoesItsOwn() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int a = InsertRow(data, "Customer", {{"NameCustomer", "Из окна"}});
    const int b = InsertRow(data, "Customer", {{"NameCustomer", "Из командной строки"}});
    // a is deleted from the window and b from the command line, each entry tagged with the program
    // kind in force at the time.
    data.DeleteCustomer(a);
    data.ProgramKind = TProgramKind::CommandLine;
    data.DeleteCustomer(b);
    data.ProgramKind = TProgramKind::Window;
    QCOMPARE(TUndoDeletion::Run(data, TProgramKind::Window).Description,
             QStringLiteral("заказчик «Из окна»"));
    QCOMPARE(data.SelectValue("select group_concat(NameCustomer) from Customer").toString(),
             QStringLiteral("Из окна"));
    // b's entry is still in the log, yet the window finds nothing of its own to undo.
    QVERIFY(!TUndoDeletion::Run(data, TProgramKind::Window).Done);
    QCOMPARE(TUndoDeletion::Run(data, TProgramKind::CommandLine).Description,
             QStringLiteral("заказчик «Из командной строки»"));
    // Both customers are back once each kind has undone its own deletion.
    QCOMPARE(Count(data, "Customer"), 2);
}

void TestUndoDeletion::aRolledBackDeletionLeavesNoEntry() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    // The trigger, added after delete on Customer, makes the deletion fail, and DeleteCustomer
    // reports 0.
    AddRefusingTrigger(data, "NoCustomerDelete", "after delete", "Customer", "нельзя");
    QCOMPARE(data.DeleteCustomer(customer), 0);
    // The log entry must not outlive the failed deletion: the log stays empty and the customer is
    // still there.
    QCOMPARE(LogSize(data), 0);
    QCOMPARE(Count(data, "Customer"), 1);
}

// No widgets are involved, so QTEST_GUILESS_MAIN runs the tests on a QCoreApplication.
QTEST_GUILESS_MAIN(TestUndoDeletion)
#include "tst_undodeletion.moc"
