/*
 * Tests the tasks command's filters, its tree and attention orders and its refusals, and also
 * deleting a task while a separate program process adds a job to it. init runs before every test
 * function and every data row: it builds a fresh TTestHome, fixes the clock at noon of one day,
 * and inserts the same six tasks and one job. cleanup resets the clock and destroys the home, so
 * no test sees another's rows. Run sends arguments to RunCommandLine against that home, and Names
 * reads one key from each object of a --json array.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "app/cli/CommandLine.h"
#include "lists/TaskDelete.h"
#include "storage/Clock.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// `zaro tasks` with the task list's filters and its order by attention, and deleting a task while
// another program plans a job on it.
class TestCliTasks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filtersSelectTheTasks_data();
    void filtersSelectTheTasks();
    void aChildOfAFilteredOutParentPrintsAtTheTop();
    void leavesByAttentionCarryTheCoefficient();
    void wrongCallsAreRefused_data();
    void wrongCallsAreRefused();
    void deleteRacingAJobNeverLeavesItDangling();

private:
    using TResult = TCliResult;
    TResult Run(const QStringList& arguments) { return RunCommandLine(*FHome, arguments); }
    // Parses the output as a JSON array and collects one key per row, in order;
    // toVariant().toString() turns numbers into text, so a coefficient of 1050 compares as "1050",
    // and a row without the key gives an empty string.
    static QStringList Names(const QString& json, const char* key = "NameTask") {
        QStringList names;
        for (const auto& row : QJsonDocument::fromJson(json.toUtf8()).array())
            names << row.toObject()[QLatin1String(key)].toVariant().toString();
        return names;
    }
    // The name is inserted after more is copied, so it overrides any NameTask in more; what
    // InsertRow returns is used below as the task's id.
    int AddTask(const QString& name, const QVariantMap& more = {}) {
        QVariantMap values = more;
        values.insert(QStringLiteral("NameTask"), name);
        return InsertRow(FHome->Data(), QStringLiteral("Task"), values);
    }

    std::unique_ptr<TTestHome> FHome;
    // TDateTime counts in days, so FToday - 1 is the day before and EncodeTime(12, 0) adds half a
    // day; Laboriousness 4.0 / 24 is likewise four hours.
    const TDateTime FToday = EncodeDate(2026, 3, 10);
    // Set by init and read by filtersSelectTheTasks for the project and customer filters.
    int FProject = 0, FCustomer = 0;
};

void TestCliTasks::init() {
    FHome = std::make_unique<TTestHome>();
    // The clock is set before any row is inserted, so every date below and every "today" the
    // command computes refer to the same day.
    TClock::SetNow(FToday + EncodeTime(12, 0));
    TdmMain& data = FHome->Data();
    FProject = InsertRow(data, "Project", {{"NameProject", "Сайт"}});
    FCustomer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int parent = AddTask("Проект");
    // Overdue by one day, the only task in the project, and a child of Проект.
    AddTask("Годовой ОТЧЁТ", {{"FIDParentTask", parent}, {"DatePlanCompletion", FToday - 1}, {"FIDProject", FProject},
                              {"Laboriousness", 4.0 / 24}});
    // Due today, a sibling under Проект.
    AddTask("Письмо 50%_скидка", {{"FIDParentTask", parent}, {"DatePlanCompletion", FToday}, {"Laboriousness", 4.0 / 24}});
    // Starts today, belongs to the customer, and is due in ten days with sixteen hours of work.
    const int budget = AddTask("Бюджет", {{"DatePlanStart", FToday}, {"FIDCustomer", FCustomer},
                                          {"DatePlanCompletion", FToday + 10}, {"Laboriousness", 16.0 / 24}});
    AddTask("Письмо 500 скидка");
    // Completed, so it is listed only with --completed 1.
    AddTask("Архив", {{"DateFactCompletion", FToday - 20}, {"DatePlanCompletion", FToday - 30}});
    // An open job on Бюджет, so --without-jobs drops that task.
    InsertRow(data, "Job", {{"PlanJob", "Смета"}, {"FIDTask", budget}, {"Completed", 0}, {"JobDate", FToday}});
}

void TestCliTasks::cleanup() {
    TClock::Reset();
    FHome.reset();
}

void TestCliTasks::filtersSelectTheTasks_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("names");
    // Without options, every task comes out sorted by name.
    QTest::newRow("everything by name") << QStringList{}
                                        << QStringList{"Архив", "Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка",
                                                       "Письмо 500 скидка", "Проект"};
    QTest::newRow("open") << QStringList{"--completed", "0"}
                          << QStringList{"Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка", "Проект"};
    QTest::newRow("completed") << QStringList{"--completed", "1"} << QStringList{"Архив"};
    QTest::newRow("open leaves") << QStringList{"--leaves", "--completed", "1"}
                                 << QStringList{"Бюджет", "Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка"};
    // The filter matches any part of the name, case-insensitively in Cyrillic too: "отчёт" finds
    // "ОТЧЁТ".
    QTest::newRow("text without stars is a part") << QStringList{"--filter", "отчёт"} << QStringList{"Годовой ОТЧЁТ"};
    // Were % and _ wildcards as in SQL LIKE, "50%_" would also match "Письмо 500 скидка"; here
    // they match only themselves.
    QTest::newRow("percent and underscore are letters") << QStringList{"--filter", "50%_"}
                                                        << QStringList{"Письмо 50%_скидка"};
    // A star stands for any run of characters, and the lower-case pattern still matches "Письмо".
    QTest::newRow("star pattern") << QStringList{"--filter", "письмо*скидка"}
                                  << QStringList{"Письмо 50%_скидка", "Письмо 500 скидка"};
    // A task due today counts as overdue; Архив is past its date but completed, so it is left out.
    QTest::newRow("overdue: open and due today or before") << QStringList{"--overdue"}
                                                           << QStringList{"Годовой ОТЧЁТ", "Письмо 50%_скидка"};
    QTest::newRow("must start") << QStringList{"--must-start"} << QStringList{"Бюджет"};
    // --leaves drops Проект, and the open job drops Бюджет.
    QTest::newRow("without jobs") << QStringList{"--leaves", "--without-jobs"}
                                  << QStringList{"Годовой ОТЧЁТ", "Письмо 50%_скидка", "Письмо 500 скидка"};
}

void TestCliTasks::filtersSelectTheTasks() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, names);
    const TResult result = Run(QStringList{"tasks", "--json"} + options);
    QCOMPARE(result.Code, 0);
    QCOMPARE(Names(result.Out), names);
    // The project and customer filters are checked again in every data row; the project filter
    // yields only the child task.
    const TResult project = Run({"tasks", "--json", "--project", QString::number(FProject)});
    QCOMPARE(Names(project.Out), QStringList{"Годовой ОТЧЁТ"});
    const TResult customer = Run({"tasks", "--json", "--leaves", "--customer", QString::number(FCustomer)});
    QCOMPARE(Names(customer.Out), QStringList{"Бюджет"});
}

void TestCliTasks::aChildOfAFilteredOutParentPrintsAtTheTop() {
    // Only the child matches, and its parent is filtered out, so the child prints unindented as a
    // top line; in the full tree it sits two spaces in, under Проект.
    const QStringList lines = Run({"tasks", "--filter", "*отчёт*"}).Out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression("^#\\d+ Годовой ОТЧЁТ  0%$").match(lines[0]).hasMatch(), qPrintable(lines[0]));
    const QStringList tree = Run({"tasks", "--completed", "0"}).Out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(tree.contains(QRegularExpression("^  #\\d+ Годовой ОТЧЁТ  0%$")));
}

void TestCliTasks::leavesByAttentionCarryTheCoefficient() {
    // Leaves come out by descending coefficient, so the overdue child leads and the task with no
    // date comes last with 0.
    const TResult json = Run({"tasks", "--leaves", "--by-attention", "--json"});
    QCOMPARE(json.Code, 0);
    QCOMPARE(Names(json.Out), QStringList({"Годовой ОТЧЁТ", "Письмо 50%_скидка", "Бюджет", "Письмо 500 скидка"}));
    // Overdue by a day: 87.5 × 4 × 1 × 3; due today with 4 hours: 700; 16 hours in 10 days: 14.
    QCOMPARE(Names(json.Out, "koefvnim"), QStringList({"1050", "700", "14", "0"}));
    // The coefficient is a bare JSON number rather than a string, and it is the last member of its
    // object.
    QVERIFY(json.Out.contains("\"koefvnim\": 14\n"));
    const QStringList plain = Run({"tasks", "--leaves", "--by-attention"}).Out.split('\n', Qt::SkipEmptyParts);
    // In plain output the third line is Бюджет, ending with its planned completion date ten days
    // on and the coefficient with two decimals.
    QVERIFY2(plain.value(2).endsWith("2026-03-20  14.00"), qPrintable(plain.value(2)));
    // Without --by-attention, the JSON carries no coefficient at all.
    QVERIFY(!Run({"tasks", "--json"}).Out.contains("koefvnim"));
}

void TestCliTasks::wrongCallsAreRefused_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    // Exit code 2 marks a malformed call: --by-attention needs --leaves, --completed takes only 0
    // or 1, --project takes a number, and --customer may not be 0.
    QTest::newRow("attention without leaves") << QStringList{"--by-attention"} << 2;
    QTest::newRow("completed 3") << QStringList{"--completed", "3"} << 2;
    QTest::newRow("project not a number") << QStringList{"--project", "x"} << 2;
    QTest::newRow("customer 0") << QStringList{"--customer", "0"} << 2;
    // A well-formed pattern with only two letters is refused when the command runs, with 1
    // instead.
    QTest::newRow("two letters") << QStringList{"--filter", "*от*"} << 1;
}

void TestCliTasks::wrongCallsAreRefused() {
    QFETCH(QStringList, options);
    QFETCH(int, code);
    const TResult result = Run(QStringList{"tasks"} + options);
    QCOMPARE(result.Code, code);
    // Refusals of either kind write only to standard error.
    QVERIFY(result.Out.isEmpty());
    QVERIFY(!result.Err.isEmpty());
}

// Four rounds, each on a new task. The test holds the write lock, starts the program to add a job
// to the task, and waits 300 ms so the program is blocked behind the lock; it then commits and at
// once tries to delete the task. Whichever side gets the lock first, either both task and job are
// gone and the adder exits with 1, or the delete reports HasJobs and both rows remain.
void TestCliTasks::deleteRacingAJobNeverLeavesItDangling() {
    TdmMain& data = FHome->Data();
    for (int round = 0; round < 4; ++round) {
        const int task = AddTask(QStringLiteral("Этап %1").arg(round));
        // Holding the write lock lines both programs up; released, they go at once.
        data.BeginTrans();
        QProcess adder;
        adder.start(QStringLiteral(ZARO_BINARY), {"--home", FHome->Path(), "job", "add", "--title", "Работа", "--task",
                                                  QString::number(task)});
        QTest::qWait(300);
        data.CommitTrans();
        const TTaskDeleteResult result = DeleteUnusedTask(data, task);
        // Allows up to a minute; the counts below are taken only after the adder has finished, so
        // both programs' writes are settled.
        QVERIFY(adder.waitForFinished(60000));
        const int jobs = data.SelectValue("select count(*) from Job where FIDTask=?", {task}).toInt();
        const int tasks = data.SelectValue("select count(*) from Task where IDTask=?", {task}).toInt();
        if (result == TTaskDeleteResult::Deleted) {
            QCOMPARE(tasks, 0);
            QCOMPARE(jobs, 0);
            QCOMPARE(adder.exitCode(), 1);
        } else {
            QCOMPARE(result, TTaskDeleteResult::HasJobs);
            QCOMPARE(tasks, 1);
            QCOMPARE(jobs, 1);
        }
    }
}

QTEST_GUILESS_MAIN(TestCliTasks)
#include "tst_clitasks.moc"
