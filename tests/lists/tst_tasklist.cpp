/*
 * Each test function gets a fresh TTestHome from init and a clock fixed at 15:30 on FToday;
 * cleanup resets the clock before dropping the home. Rows go in through AddTask, which writes
 * NameTask plus any extra columns and returns the new id. Names runs OpenTaskList with a filter
 * and sorts the names, so list order never affects a filter test. The helpers AttentionCoefficient
 * and TaskPressure are checked against the list statement's koefvnim and WeightComplex columns,
 * and the subtree and delete helpers against stored rows.
 */
#include <QtTest>

#include "lists/TaskDelete.h"
#include "lists/TaskListQuery.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

Q_DECLARE_METATYPE(TTaskPressure)

// The statements behind the task lists: the attention coefficient and the deadline pressure, the
// filters, the subtree order, and deleting a task only while nothing refers to it.
class TestTaskList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void attentionAndPressure_data();
    void attentionAndPressure();
    void filtersSelectTheTasks_data();
    void filtersSelectTheTasks();
    void subtreeListsDeepestLevelsFirstInOneStatement();
    void deleteRefusesTasksInUse();

private:
    // NameTask is inserted after the extra values, so it wins over any NameTask in more.
    int AddTask(const QString& name, const QVariantMap& more = {}) {
        QVariantMap values = more;
        values.insert(QStringLiteral("NameTask"), name);
        return InsertRow(FHome->Data(), QStringLiteral("Task"), values);
    }
    QStringList Names(const TTaskListFilter& filter) {
        auto list = OpenTaskList(FHome->Data(), filter);
        QStringList names;
        for (; !list->Eof(); list->Next()) names << list->AsString(QStringLiteral("NameTask"));
        names.sort();
        return names;
    }

    std::unique_ptr<TTestHome> FHome;
    // A whole day. Rows add or subtract whole days from it, and init sets the clock to 15:30 on
    // it.
    const TDateTime FToday = EncodeDate(2026, 3, 10);
};

void TestTaskList::init() {
    FHome = std::make_unique<TTestHome>();
    TClock::SetNow(FToday + EncodeTime(15, 30));
}

void TestTaskList::cleanup() {
    TClock::Reset();
    FHome.reset();
}

void TestTaskList::attentionAndPressure_data() {
    QTest::addColumn<double>("effortHours");
    QTest::addColumn<int>("daysLeft");  // planned completion minus today; no deadline when 999
    QTest::addColumn<bool>("completed");
    QTest::addColumn<double>("koefvnim");
    QTest::addColumn<TTaskPressure>("pressure");
    QTest::newRow("4 h due today") << 4.0 << 0 << false << 700.0 << TTaskPressure::DueToday;
    // Both ten-day rows fit 87.5 × hours ÷ days²: 87.5 × 16 ÷ 100 = 14 and 87.5 × 10 ÷ 100 = 8.75.
    // Only the larger one is marked Tight.
    QTest::newRow("16 h due in 10 days: bold") << 16.0 << 10 << false << 14.0 << TTaskPressure::Tight;
    QTest::newRow("10 h due in 10 days: plain") << 10.0 << 10 << false << 8.75 << TTaskPressure::None;
    // The overdue rows write the expected value as 87.5 × hours × days late × (days late + 2); one
    // day late with 4 h gives 87.5 × 4 × 1 × 3 = 1050.
    QTest::newRow("overdue 1 day") << 4.0 << -1 << false << 87.5 * 4 * 1 * 3 << TTaskPressure::Overdue;
    QTest::newRow("overdue 2 days") << 4.0 << -2 << false << 87.5 * 4 * 2 * 4 << TTaskPressure::Overdue;
    QTest::newRow("overdue 10 days") << 4.0 << -10 << false << 87.5 * 4 * 10 * 12 << TTaskPressure::Overdue;
    QTest::newRow("no deadline") << 4.0 << 999 << false << 0.0 << TTaskPressure::None;
    // Zero effort still gives overdue pressure, though its coefficient is zero.
    QTest::newRow("no effort, overdue") << 0.0 << -3 << false << 0.0 << TTaskPressure::Overdue;
    // A completed task has no coefficient and no pressure, however late it was.
    QTest::newRow("completed late") << 4.0 << -5 << true << 0.0 << TTaskPressure::None;
}

void TestTaskList::attentionAndPressure() {
    QFETCH(double, effortHours);
    QFETCH(int, daysLeft);
    QFETCH(bool, completed);
    QFETCH(double, koefvnim);
    QFETCH(TTaskPressure, pressure);
    // Effort is kept in days: 4 h becomes 4 ÷ 24 = 1/6.
    const TDateTime effort = effortHours / 24;
    // 0 stands for no planned completion date.
    const TDateTime plan = daysLeft == 999 ? 0 : FToday + daysLeft;
    // A completed task is finished the day before today.
    const TDateTime done = completed ? FToday - 1 : 0;
    QCOMPARE(AttentionCoefficient(effort, plan, done, TClock::Now()), koefvnim);
    QCOMPARE(TaskPressure(effort, plan, done, TClock::Now()), pressure);

    // The statement computes the same number the grid sorts by.
    QVariantMap values{{"Laboriousness", effort}};
    // Dates are inserted only when set, so otherwise those columns stay absent from the row.
    if (plan != 0) values.insert("DatePlanCompletion", plan);
    if (done != 0) values.insert("DateFactCompletion", done);
    AddTask("Задача", values);
    // The statement must give the same number in the full list and in the leaves-only list.
    // Completed = 2 lets a completed task into the full one.
    for (const bool leaves : {false, true}) {
        TTaskListFilter filter;
        filter.Completed = 2;
        filter.OnlyLeaves = leaves;
        auto list = OpenTaskList(FHome->Data(), filter);
        // The leaves-only list drops a completed task even with Completed = 2.
        if (leaves && completed) {
            QCOMPARE(list->RecordCount(), 0);
            continue;
        }
        QCOMPARE(list->RecordCount(), 1);
        QCOMPARE(list->AsFloat("koefvnim"), koefvnim);
        QCOMPARE(list->AsFloat("WeightComplex"), koefvnim);
    }
}

void TestTaskList::filtersSelectTheTasks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("completed");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QString>("condition");  // overdue, muststart, withoutjobs, project, customer
    QTest::addColumn<QStringList>("names");
    QTest::newRow("open tree") << "**" << 0 << false << ""
                               << QStringList{"Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка",
                                              "Проект"};
    QTest::newRow("completed only") << "**" << 1 << false << "" << QStringList{"Архив"};
    QTest::newRow("all") << "**" << 2 << false << ""
                         << QStringList{"Архив", "Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка",
                                        "Проект"};
    // With OnlyLeaves, Completed = 1 does not pick completed tasks: the open leaves come back,
    // while the parent Проект and the completed Архив stay out.
    QTest::newRow("leaves ignore completed") << "**" << 1 << true << ""
                                             << QStringList{"Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка",
                                                            "Письмо 500 скидка"};
    // The child matches although its parent "Проект" does not.
    QTest::newRow("name ignores case of Cyrillic") << "*отчёт*" << 0 << false << "" << QStringList{"Годовой ОТЧЁТ"};
    // % and _ are taken literally, so "Письмо 500 скидка" does not match.
    QTest::newRow("percent and underscore are letters") << "*50%_*" << 0 << false << ""
                                                        << QStringList{"Письмо 50%_скидка"};
    QTest::newRow("no star: the whole name") << "бюджет" << 0 << false << "" << QStringList{"Бюджет"};
    // No name contains a quote, and the quote must not break the statement.
    QTest::newRow("quote is a letter") << "*'*" << 0 << false << "" << QStringList{};
    // Архив is also past its plan but is left out because it is completed.
    QTest::newRow("overdue") << "**" << 0 << false << "overdue" << QStringList{"Годовой ОТЧЁТ"};
    QTest::newRow("must start") << "**" << 0 << false << "muststart" << QStringList{"Бюджет"};
    // Бюджет is left out because it has the one open job.
    QTest::newRow("without open jobs") << "**" << 0 << true << "withoutjobs"
                                       << QStringList{"Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка"};
    // Completed = 2, so the project filter alone decides.
    QTest::newRow("project") << "**" << 2 << false << "project" << QStringList{"Годовой ОТЧЁТ"};
    QTest::newRow("customer") << "**" << 0 << true << "customer" << QStringList{"Бюджет"};
}

void TestTaskList::filtersSelectTheTasks() {
    QFETCH(QString, name);
    QFETCH(int, completed);
    QFETCH(bool, leaves);
    QFETCH(QString, condition);
    QFETCH(QStringList, names);
    TdmMain& data = FHome->Data();
    const int project = InsertRow(data, "Project", {{"NameProject", "Сайт"}});
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int parent = AddTask("Проект");
    AddTask("Годовой ОТЧЁТ", {{"FIDParentTask", parent}, {"DatePlanCompletion", FToday - 1}, {"FIDProject", project}});
    AddTask("Письмо 50%_скидка", {{"FIDParentTask", parent}});
    const int budget = AddTask("Бюджет", {{"DatePlanStart", FToday}, {"FIDCustomer", customer}});
    AddTask("Письмо 500 скидка");
    AddTask("Архив", {{"DateFactCompletion", FToday - 20}, {"DatePlanCompletion", FToday - 30}});
    // The only job: open, dated today, on Бюджет.
    InsertRow(data, "Job", {{"PlanJob", "Смета"}, {"FIDTask", budget}, {"Completed", 0}, {"JobDate", FToday}});

    TTaskListFilter filter;
    filter.NameFilter = name;
    filter.Completed = completed;
    filter.OnlyLeaves = leaves;
    if (condition == "overdue") filter.Overdue = 1;
    if (condition == "muststart") filter.MustStart = 1;
    if (condition == "withoutjobs") filter.WithoutJobs = 1;
    if (condition == "project") filter.ProjectId = project;
    if (condition == "customer") filter.CustomerId = customer;
    QCOMPARE(Names(filter), names);
}

void TestTaskList::subtreeListsDeepestLevelsFirstInOneStatement() {
    TdmMain& data = FHome->Data();
    // The tree: Корень has c1 and c2; c1 has g1 and g2; g1 has h1; c2 has d1. Чужая and its
    // subtask lie outside it.
    const int root = AddTask("Корень");
    const int c1 = AddTask("c1", {{"FIDParentTask", root}});
    const int other = AddTask("Чужая");
    const int g1 = AddTask("g1", {{"FIDParentTask", c1}});
    const int c2 = AddTask("c2", {{"FIDParentTask", root}});
    AddTask("g2", {{"FIDParentTask", c1}});
    const int h1 = AddTask("h1", {{"FIDParentTask", g1}});
    AddTask("Чужая подзадача", {{"FIDParentTask", other}});
    AddTask("d1", {{"FIDParentTask", c2}});
    // A damaged base whose tree loops back to the root is followed once.
    data.ExecSQL("update Task set FIDParentTask=? where IDTask=?", {h1, root});

    QVariantList params;
    const QStringList statement = TaskSubtreeStatement(root, FToday, params);
    // The subtree is read by one statement whose text holds the word select exactly three times.
    QCOMPARE(statement.join('\n').count(QLatin1String("select"), Qt::CaseInsensitive), 3);
    auto rows = OpenTaskSubtree(data, root);
    QStringList names;
    // Neither the root, which h1 now names as its child, nor Чужая's branch may appear. The
    // deepest level comes first: h1, then g1, g2 and d1, then c1 and c2.
    for (; !rows->Eof(); rows->Next()) names << rows->AsString("NameTask");
    // Below each task: its subtasks' subtrees first, then the subtasks themselves, in id order.
    QCOMPARE(names, QStringList({"h1", "g1", "g2", "d1", "c1", "c2"}));
    // From c2, only d1 lies below it.
    QCOMPARE(OpenTaskSubtree(data, c2)->RecordCount(), 1);
}

void TestTaskList::deleteRefusesTasksInUse() {
    TdmMain& data = FHome->Data();
    // The parent's effort of 2 equals its two subtasks' 1 each.
    const int parent = AddTask("Проект", {{"Laboriousness", 2.0}});
    const int withJob = AddTask("С делом", {{"FIDParentTask", parent}, {"Laboriousness", 1.0}});
    const int plain = AddTask("Без дел", {{"FIDParentTask", parent}, {"Laboriousness", 1.0}});
    InsertRow(data, "Job", {{"PlanJob", "Звонок"}, {"FIDTask", withJob}, {"JobDate", FToday}});
    // The order matters: a task with a job, then one with subtasks, then a free one, then the same
    // id again once it is gone.
    QCOMPARE(DeleteUnusedTask(data, withJob), TTaskDeleteResult::HasJobs);
    QCOMPARE(DeleteUnusedTask(data, parent), TTaskDeleteResult::HasSubtasks);
    QCOMPARE(DeleteUnusedTask(data, plain), TTaskDeleteResult::Deleted);
    QCOMPARE(DeleteUnusedTask(data, plain), TTaskDeleteResult::Missing);
    // Only plain was deleted.
    QCOMPARE(data.SelectValue("select count(*) from Task").toInt(), 2);
    // The former parent rolls up to its remaining subtask.
    QCOMPARE(data.SelectValue("select Laboriousness from Task where IDTask=?", {parent}).toDouble(), 1.0);
    // None of the refusals raised a prompt.
    QVERIFY(FHome->Prompt.All.isEmpty());
}

QTEST_GUILESS_MAIN(TestTaskList)
#include "tst_tasklist.moc"
