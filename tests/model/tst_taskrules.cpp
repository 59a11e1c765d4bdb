/*
 * Checks the task rules of TdmMain against a fresh base in each test: effort, percent and dates
 * rolling up from children to parents and ancestors, moving tasks between parents, refusing a
 * parent taken from the task's own subtree, and the completion check that derives a task's start
 * and completion from its jobs. Each test builds rows directly through the helpers in the
 * anonymous namespace, calls one TdmMain or TTask method, and reads columns back with plain SQL.
 * TTestHome captures prompts, so tests can queue answers and assert that no question or error
 * appeared. The clock is pinned before every test, so date results do not depend on when the suite
 * runs.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "model/Task.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

class TestTaskRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void rollUpEffortAndPercent_data();
    void rollUpEffortAndPercent();
    void rollUpCompletionFollowsChildren();
    void rollUpDates_data();
    void rollUpDates();
    void rollUpClimbsToRoot();
    void loopInBaseEnds();
    void moveUnderLeafTakesItsJobsAndAttributes();
    void moveToRoot();
    void moveIntoOwnSubtreeRefused_data();
    void moveIntoOwnSubtreeRefused();
    void saveIntoOwnSubtreeRefused();
    void completionQuestion_data();
    void completionQuestion();
    void completedTaskFollowsJobsWithoutAsking_data();
    void completedTaskFollowsJobsWithoutAsking();
    void actualStartIsEarliestJobDate_data();
    void actualStartIsEarliestJobDate();
    void planCompletionLookups();
};

namespace {

// Fixed reference day; every date in these tests is an offset from it, so expected values stay
// exact.
const TDateTime kDay = EncodeDate(2024, 3, 11);

// Inserts a task row named name. The parent column is set only for a nonzero parent, so 0 leaves a
// root task with a null parent. Extra columns in values go in unchanged, and tests use the value
// InsertRow returns as the task's id.
int AddTask(TdmMain& data, const QString& name, int parent = 0, QVariantMap values = {}) {
    values[QStringLiteral("NameTask")] = name;
    if (parent) values[QStringLiteral("FIDParentTask")] = parent;
    return InsertRow(data, QStringLiteral("Task"), values);
}

// Inserts a job for the task with a fixed title and the completion flag stored as 1 or 0. A zero
// date leaves JobDate out entirely, which is how tests model an undated job.
int AddJob(TdmMain& data, int task, TDateTime date, bool completed) {
    QVariantMap values{{QStringLiteral("PlanJob"), QStringLiteral("дело")},
                       {QStringLiteral("FIDTask"), task},
                       {QStringLiteral("Completed"), completed ? 1 : 0}};
    if (date) values[QStringLiteral("JobDate")] = date;
    return InsertRow(data, QStringLiteral("Job"), values);
}

// The column name is spliced into the SQL text, while the id is bound as a parameter.
QVariant TaskValue(TdmMain& data, int task, const QString& column) {
    return data.SelectValue(QStringLiteral("select %1 from Task where IDTask=?").arg(column), {task});
}

// Writes one column directly and bypasses every model rule, so tests can set up states the rules
// would not produce themselves.
void SetTaskValue(TdmMain& data, int task, const QString& column, const QVariant& value) {
    data.ExecSQL(QStringLiteral("update Task set %1=? where IDTask=?").arg(column), {value, task});
}

// "10h@100 30h@0": children by effort in hours and percent.
QList<int> AddChildren(TdmMain& data, int parent, const QString& children) {
    QList<int> ids;
    // Each space-separated token becomes one child named after the token itself. For "10h@100",
    // parts[0] is "10h", chopped(1) drops the h to give 10 hours of effort, and parts[1] gives
    // Percent 100.
    for (const QString& child : children.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = child.split(QLatin1Char('@'));
        ids << AddTask(data, child, parent,
                       {{QStringLiteral("Laboriousness"), parts[0].chopped(1).toDouble() * kOneHour},
                        {QStringLiteral("Percent"), parts[1].toInt()}});
    }
    // Ids come back in token order, so callers can address a child by its position in the spec.
    return ids;
}

}  // namespace

// Runs before every test function and pins the clock to noon on kDay, so rules that look at today
// see the same day on each run.
void TestTaskRules::init() { TClock::SetNow(kDay + EncodeTime(12, 0)); }

void TestTaskRules::rollUpEffortAndPercent_data() {
    QTest::addColumn<QString>("children");
    QTest::addColumn<double>("effortHours");
    QTest::addColumn<int>("percent");
    // Parent percent is the effort-weighted mean of the children: (10·100 + 30·0) / 40 = 25. The
    // two half rows pin the rounding: 25/2 = 12.5 gives 12 and 75/2 = 37.5 gives 38, so halves go
    // to the even neighbour. With zero total effort the percent is 0 rather than a division by
    // zero.
    QTest::newRow("weighted by effort") << "10h@100 30h@0" << 40.0 << 25;
    // 40 hours is more than one day, so the summed effort must not wrap around like a time of day.
    QTest::newRow("effort beyond a day") << "20h@50 20h@50" << 40.0 << 50;
    QTest::newRow("half rounds down to even") << "1h@25 1h@0" << 2.0 << 12;
    QTest::newRow("half rounds up to even") << "1h@75 1h@0" << 2.0 << 38;
    QTest::newRow("no effort gives 0 %") << "0h@100 0h@50" << 0.0 << 0;
}

void TestTaskRules::rollUpEffortAndPercent() {
    QFETCH(QString, children);
    QFETCH(double, effortHours);
    QFETCH(int, percent);
    TTestHome home;
    TdmMain& data = home.Data();
    // The parent starts at 77 %, so the check proves that roll-up overwrites the parent's own
    // percent instead of keeping it.
    const int parent = AddTask(data, QStringLiteral("родитель"), 0, {{QStringLiteral("Percent"), 77}});
    AddChildren(data, parent, children);

    data.RollUpTask(parent);

    // Effort is held in day units. Multiplying by 24·60 gives minutes, and comparing rounded
    // minutes avoids floating-point noise from summing fractions of a day.
    QCOMPARE(qRound(TaskValue(data, parent, QStringLiteral("Laboriousness")).toDouble() * 24 * 60),
             qRound(effortHours * 60));
    QCOMPARE(TaskValue(data, parent, QStringLiteral("Percent")).toInt(), percent);
    // None of the children has a completion date, so the parent must not be given one.
    QVERIFY(TaskValue(data, parent, QStringLiteral("DateFactCompletion")).isNull());
}

void TestTaskRules::rollUpCompletionFollowsChildren() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int parent = AddTask(data, QStringLiteral("родитель"));
    // 2 + 6 hours, both at 100 %. The completion dates are set directly afterwards because
    // AddChildren does not set them.
    const QList<int> children = AddChildren(data, parent, QStringLiteral("2h@100 6h@100"));
    SetTaskValue(data, children[0], QStringLiteral("DateFactCompletion"), kDay + 3);
    SetTaskValue(data, children[1], QStringLiteral("DateFactCompletion"), kDay + 1);

    data.RollUpTask(parent);
    QCOMPARE(TaskValue(data, parent, QStringLiteral("Percent")).toInt(), 100);
    // The parent's completion is the latest of its children's dates, kDay + 3, not the date of the
    // child with more effort.
    QCOMPARE(TaskValue(data, parent, QStringLiteral("DateFactCompletion")).toDouble(), kDay + 3);

    // Reopening the 6-hour child clears the parent's completion, and its percent drops to 2·100 /
    // 8 = 25.
    SetTaskValue(data, children[1], QStringLiteral("DateFactCompletion"), QVariant());
    SetTaskValue(data, children[1], QStringLiteral("Percent"), 0);
    data.RollUpTask(parent);
    QVERIFY(TaskValue(data, parent, QStringLiteral("DateFactCompletion")).isNull());
    QCOMPARE(TaskValue(data, parent, QStringLiteral("Percent")).toInt(), 25);
}

void TestTaskRules::rollUpDates_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("parent");
    QTest::addColumn<QVariant>("child");
    QTest::addColumn<QVariant>("expected");
    const QVariant none;
    const QString deadline = QStringLiteral("DatePlanCompletion");
    // Each row uses a single child. Deadlines only move later, and a parent with no deadline is
    // not given one by its child.
    QTest::newRow("parent without deadline keeps none") << deadline << none << QVariant(kDay + 5) << none;
    QTest::newRow("earlier deadline moves to the child's")
        << deadline << QVariant(kDay + 2) << QVariant(kDay + 5) << QVariant(kDay + 5);
    QTest::newRow("later deadline stays") << deadline << QVariant(kDay + 9) << QVariant(kDay + 5) << QVariant(kDay + 9);
    // Starts move to the earliest date, for both the planned and the actual start. A child with no
    // start leaves the parent without one too.
    for (const char* name : {"DatePlanStart", "DateFactStart"}) {
        const QString column = QLatin1String(name);
        QTest::addRow("%s: later start moves to the child's", name)
            << column << QVariant(kDay + 5) << QVariant(kDay + 2) << QVariant(kDay + 2);
        QTest::addRow("%s: earlier start stays", name)
            << column << QVariant(kDay + 2) << QVariant(kDay + 5) << QVariant(kDay + 2);
        QTest::addRow("%s: child without start clears it", name) << column << QVariant(kDay + 2) << none << none;
    }
}

void TestTaskRules::rollUpDates() {
    QFETCH(QString, column);
    QFETCH(QVariant, parent);
    QFETCH(QVariant, child);
    QFETCH(QVariant, expected);
    TTestHome home;
    TdmMain& data = home.Data();
    const int parentId = AddTask(data, QStringLiteral("родитель"), 0, {{column, parent}});
    AddTask(data, QStringLiteral("ребёнок"), parentId, {{column, child}});

    data.RollUpTask(parentId);

    const QVariant stored = TaskValue(data, parentId, column);
    // Null-ness is checked first because a null QVariant converts to 0.0 and would otherwise pass
    // as a date of zero.
    QCOMPARE(stored.isNull(), expected.isNull());
    if (!expected.isNull()) QCOMPARE(stored.toDouble(), expected.toDouble());
}

void TestTaskRules::rollUpClimbsToRoot() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int root = AddTask(data, QStringLiteral("корень"));
    const int middle = AddTask(data, QStringLiteral("середина"), root);
    AddChildren(data, middle, QStringLiteral("3h@0"));

    // Rolling up the middle task must also recompute its parent. The root then holds the
    // grandchild's 3 hours.
    data.RollUpTask(middle);

    QCOMPARE(qRound(TaskValue(data, root, QStringLiteral("Laboriousness")).toDouble() * 24), 3);
}

void TestTaskRules::loopInBaseEnds() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int a = AddTask(data, QStringLiteral("А"), 0, {{QStringLiteral("TaskPriority"), 4}});
    const int b = AddTask(data, QStringLiteral("Б"), a, {{QStringLiteral("Laboriousness"), kOneHour}});
    // Making A's parent its own child after insertion creates a two-task loop that the insert
    // helpers never produce. The test passes only if both calls return instead of climbing
    // forever.
    SetTaskValue(data, a, QStringLiteral("FIDParentTask"), b);

    data.RollUpTask(a);
    data.PropagateTaskAttributes(a);

    // Propagation still reaches B despite the loop.
    QCOMPARE(TaskValue(data, b, QStringLiteral("TaskPriority")).toInt(), 4);
}

void TestTaskRules::moveUnderLeafTakesItsJobsAndAttributes() {
    TTestHome home;
    TdmMain& data = home.Data();
    // These are the leaf's attributes that a task moved under the leaf should inherit.
    // FIDImportance is included only to show that it is not copied.
    const QVariantMap attributes{{QStringLiteral("TaskPriority"), 3},
                                 {QStringLiteral("FIDPerson"), 11},
                                 {QStringLiteral("FIDCustomer"), 12},
                                 {QStringLiteral("FIDProject"), 13},
                                 {QStringLiteral("FIDImportance"), 14}};
    const int leaf = AddTask(data, QStringLiteral("лист"), 0, attributes);
    const int job = AddJob(data, leaf, kDay - 2, false);
    const int task = AddTask(data, QStringLiteral("перемещаемая"), 0,
                             {{QStringLiteral("TaskPriority"), 1}, {QStringLiteral("Laboriousness"), 5 * kOneHour}});
    const int child = AddTask(data, QStringLiteral("подзадача"), task, {{QStringLiteral("FIDPerson"), 21}});

    // The task is a root, so 0 goes where the other move tests pass the task's previous parent.
    data.MoveTask(task, leaf, 0);

    QCOMPARE(TaskValue(data, task, QStringLiteral("FIDParentTask")).toInt(), leaf);
    // Inheritance covers the whole moved subtree: the child's own FIDPerson of 21 is replaced by
    // the leaf's 11.
    for (const int id : {task, child})
        for (const char* column : {"TaskPriority", "FIDPerson", "FIDCustomer", "FIDProject"})
            QCOMPARE(TaskValue(data, id, QLatin1String(column)).toInt(), attributes[QLatin1String(column)].toInt());
    QVERIFY(TaskValue(data, task, QStringLiteral("FIDImportance")).isNull());
    // The leaf's job is handed to the moved task, which then takes its actual start from that
    // job's date.
    QCOMPARE(data.SelectValue(QStringLiteral("select FIDTask from Job where IDJob=?"), {job}).toInt(), task);
    QCOMPARE(TaskValue(data, task, QStringLiteral("DateFactStart")).toDouble(), kDay - 2);
    // The former leaf is now a parent and rolls up the moved task's 5 hours.
    QCOMPARE(qRound(TaskValue(data, leaf, QStringLiteral("Laboriousness")).toDouble() * 24), 5);
    // All of this happens without any question or message to the user.
    QVERIFY(home.Prompt.All.isEmpty());
}

void TestTaskRules::moveToRoot() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int old = AddTask(data, QStringLiteral("бывший родитель"), 0, {{QStringLiteral("TaskPriority"), 2}});
    const int task = AddTask(data, QStringLiteral("задача"), old,
                             {{QStringLiteral("TaskPriority"), 2}, {QStringLiteral("Laboriousness"), 4 * kOneHour}});
    AddTask(data, QStringLiteral("сестра"), old, {{QStringLiteral("Laboriousness"), kOneHour}});
    // Rolled up first, so the old parent holds 5 hours. The later value of 1 hour then shows it
    // was recomputed after the move.
    data.RollUpTask(old);

    data.MoveTask(task, 0, old);

    QVERIFY(TaskValue(data, task, QStringLiteral("FIDParentTask")).isNull());
    // Moving to the root keeps the task's own priority, since there is no parent to inherit from.
    QCOMPARE(TaskValue(data, task, QStringLiteral("TaskPriority")).toInt(), 2);
    QCOMPARE(qRound(TaskValue(data, old, QStringLiteral("Laboriousness")).toDouble() * 24), 1);
}

void TestTaskRules::moveIntoOwnSubtreeRefused_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("itself") << 0;
    QTest::newRow("its child") << 1;
    QTest::newRow("its grandchild") << 2;
}

void TestTaskRules::moveIntoOwnSubtreeRefused() {
    QFETCH(int, depth);
    TTestHome home;
    TdmMain& data = home.Data();
    const int old = AddTask(data, QStringLiteral("родитель"));
    const int task = AddTask(data, QStringLiteral("Отчёт"), old);
    // Depth 0 targets the task itself. Each loop step adds one level below, so the target is the
    // task, its child or its grandchild.
    int target = task;
    for (int level = 0; level < depth; ++level) target = AddTask(data, QStringLiteral("ниже"), target);

    // The refusal arrives as an EDatabaseError whose message names the task in «» quotes. Reaching
    // QFAIL means no exception was thrown.
    try {
        data.MoveTask(task, target, old);
        QFAIL("the move was not refused");
    } catch (const EDatabaseError& error) {
        QVERIFY2(error.Message().contains(QStringLiteral("«Отчёт»")), qPrintable(error.Message()));
    }
    // After the throw, the parent is unchanged and no transaction is left open.
    QCOMPARE(TaskValue(data, task, QStringLiteral("FIDParentTask")).toInt(), old);
    QVERIFY(!data.InTransaction());
}

void TestTaskRules::saveIntoOwnSubtreeRefused() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int old = AddTask(data, QStringLiteral("родитель"));
    const int taskId = AddTask(data, QStringLiteral("Отчёт"), old);
    const int child = AddTask(data, QStringLiteral("подзадача"), taskId);
    TTask task(data, taskId);
    QVERIFY(task.Load());
    task.NameTask = QStringLiteral("Отчёт за год");
    // The name and the parent change together. Save returning 0 shows the whole save is refused,
    // so the new name is not stored either.
    task.FIDParentTask = child;

    QCOMPARE(task.Save(), 0);

    // Unlike MoveTask, TTask::Save reports the refusal through one error prompt rather than an
    // exception.
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(home.Prompt.Errors[0].contains(QStringLiteral("подзадачу")));
    QCOMPARE(TaskValue(data, taskId, QStringLiteral("FIDParentTask")).toInt(), old);
    QCOMPARE(TaskValue(data, taskId, QStringLiteral("NameTask")).toString(), QStringLiteral("Отчёт"));
}

void TestTaskRules::completionQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("completed");
    // The queued answer decides whether the completion question ends with the task marked
    // completed.
    QTest::newRow("yes") << int(TMsgButton::Yes) << true;
    QTest::newRow("no") << int(TMsgButton::No) << false;
}

void TestTaskRules::completionQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, completed);
    TTestHome home;
    TdmMain& data = home.Data();
    const int parent = AddTask(data, QStringLiteral("проект"));
    const int task = AddTask(data, QStringLiteral("Смета"), parent, {{QStringLiteral("Laboriousness"), kOneHour}});
    AddJob(data, task, kDay - 1, true);
    AddJob(data, task, kDay - 3, true);
    // The answer is queued before the check, so the question is answered without a user.
    home.Prompt.Answers.push_back(TMsgButton(answer));

    // Saved either way: the actual start is stored whatever the answer.
    QCOMPARE(data.CheckTaskCompletionById(task), task);

    // Both jobs are completed, so the check asks exactly once, with this text naming the task.
    QCOMPARE(home.Prompt.Questions, QStringList{QStringLiteral("Пометить задачу Смета завершенной?")});
    QCOMPARE(TaskValue(data, task, QStringLiteral("Percent")).toInt(), completed ? 100 : 0);
    // On Yes the completion is the latest job date, kDay - 1. On No it stays null, which reads as
    // 0.0.
    QCOMPARE(TaskValue(data, task, QStringLiteral("DateFactCompletion")).toDouble(), completed ? kDay - 1 : 0.0);
    // The parent's only child is this task, so it rolls up to 100 % on Yes and stays at 0 on No.
    QCOMPARE(TaskValue(data, parent, QStringLiteral("Percent")).toInt(), completed ? 100 : 0);
    // The actual start is the earliest job date, kDay - 3, and it is stored whatever the answer.
    QCOMPARE(TaskValue(data, task, QStringLiteral("DateFactStart")).toDouble(), kDay - 3);
    // After No the question comes again at the next check.
    data.CheckTaskCompletionById(task);
    QCOMPARE(home.Prompt.Questions.size(), completed ? 1 : 2);
}

void TestTaskRules::completedTaskFollowsJobsWithoutAsking_data() {
    QTest::addColumn<bool>("newJobCompleted");
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("completion");
    // The task is already complete, so the check updates it from its jobs without asking. An open
    // job resets the percent to 0 and clears the completion, while a completed job at kDay + 2
    // moves the completion to that later date.
    QTest::newRow("an open job reopens the task") << false << 0 << 0.0;
    QTest::newRow("a later completed job moves the completion") << true << 100 << kDay + 2;
}

void TestTaskRules::completedTaskFollowsJobsWithoutAsking() {
    QFETCH(bool, newJobCompleted);
    QFETCH(int, percent);
    QFETCH(double, completion);
    TTestHome home;
    TdmMain& data = home.Data();
    const int task = AddTask(data, QStringLiteral("Смета"), 0,
                             {{QStringLiteral("Percent"), 100},
                              {QStringLiteral("DateFactCompletion"), kDay},
                              {QStringLiteral("DateFactStart"), kDay}});
    AddJob(data, task, kDay, true);
    AddJob(data, task, kDay + 2, newJobCompleted);

    QCOMPARE(data.CheckTaskCompletionById(task), task);

    QVERIFY(home.Prompt.Questions.isEmpty());
    QCOMPARE(TaskValue(data, task, QStringLiteral("Percent")).toInt(), percent);
    QCOMPARE(TaskValue(data, task, QStringLiteral("DateFactCompletion")).toDouble(), completion);
}

void TestTaskRules::actualStartIsEarliestJobDate_data() {
    QTest::addColumn<QList<double>>("jobDates");  // 0: a job without a date
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("result");
    // Result is 1 when the check stores a change, in which case CheckTaskCompletionById returns
    // the task id, and 0 when nothing is saved. Undated jobs are ignored: {kDay + 3, undated, kDay
    // + 1} gives kDay + 1.
    QTest::newRow("earliest of the dated jobs") << QList<double>{kDay + 3, 0, kDay + 1} << 0.0 << kDay + 1 << 1;
    QTest::newRow("a wrong start is corrected") << QList<double>{kDay + 3} << kDay - 10 << kDay + 3 << 1;
    // With no jobs, a stored start is cleared to null, which reads as 0.0. With only undated jobs
    // there is nothing to derive, so nothing is saved.
    QTest::newRow("no jobs clears it") << QList<double>{} << kDay << 0.0 << 1;
    QTest::newRow("only undated jobs") << QList<double>{0} << 0.0 << 0.0 << 0;
    QTest::newRow("already right: nothing saved") << QList<double>{kDay + 1} << kDay + 1 << kDay + 1 << 0;
}

void TestTaskRules::actualStartIsEarliestJobDate() {
    QFETCH(QList<double>, jobDates);
    QFETCH(double, stored);
    QFETCH(double, expected);
    QFETCH(int, result);
    TTestHome home;
    TdmMain& data = home.Data();
    const int task = AddTask(data, QStringLiteral("задача"), 0, {{QStringLiteral("DateFactStart"), stored}});
    for (const double date : jobDates) AddJob(data, task, date, false);

    QCOMPARE(data.CheckTaskCompletionById(task), result ? task : 0);

    QCOMPARE(TaskValue(data, task, QStringLiteral("DateFactStart")).toDouble(), expected);
    QVERIFY(home.Prompt.All.isEmpty());
}

void TestTaskRules::planCompletionLookups() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int parent = AddTask(data, QStringLiteral("родитель"), 0, {{QStringLiteral("DatePlanCompletion"), kDay + 9}});
    const int leaf = AddTask(data, QStringLiteral("без срока"), parent);
    AddTask(data, QStringLiteral("раньше"), parent, {{QStringLiteral("DatePlanCompletion"), kDay + 2}});
    AddTask(data, QStringLiteral("позже"), parent, {{QStringLiteral("DatePlanCompletion"), kDay + 7}});

    // The maximum is taken over the children only. kDay + 7 beats kDay + 2, the undated child is
    // skipped, and the parent's own kDay + 9 is not considered.
    QCOMPARE(data.GetChildrenMaxPlanCompletion(parent), kDay + 7);
    // Each lookup answers 0.0 when there is nothing to report: a childless task, a task without a
    // deadline, an id with no row, and a completion check on id 0.
    QCOMPARE(data.GetChildrenMaxPlanCompletion(leaf), 0.0);
    QCOMPARE(data.GetTaskPlanCompletion(parent), kDay + 9);
    QCOMPARE(data.GetTaskPlanCompletion(leaf), 0.0);
    QCOMPARE(data.GetTaskPlanCompletion(9999), 0.0);
    QCOMPARE(data.CheckTaskCompletionById(0), 0);
}

// Runs the tests with a QCoreApplication instead of a GUI application object.
QTEST_GUILESS_MAIN(TestTaskRules)
#include "tst_taskrules.moc"
