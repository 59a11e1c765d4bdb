/*
 * Checks the day-view and job queries of TdmMain against a fresh test database per case. The areas
 * covered are which jobs a day places or leaves unplaced, the ID-list selectors and their refusal
 * of any other text, day totals, task deadline counts, hidden job kinds, postponing, unallocated
 * time, plan splitting, carrying over unfinished jobs and the timer's day-change broadcast. Each
 * test builds its own TTestHome, inserts rows through AddJob or InsertRow, calls one TdmMain
 * method and compares the result. Times and durations are day fractions, so helpers turn minutes
 * and "H:MM" text into fractions and Minute turns them back. init pins the injected clock to 11:30
 * on kDay before every test, so "today" never depends on the real date.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "support/InsertRow.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

class TestJobQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dayPlacement_data();
    void dayPlacement();
    void placedSingleJob();
    void idLists_data();
    void idLists();
    void idListWithOtherTextRefused_data();
    void idListWithOtherTextRefused();
    void dayTotals();
    void taskDeadlines_data();
    void taskDeadlines();
    void kindJobsHideDoubleHyphen();
    void postponeJob_data();
    void postponeJob();
    void addUnallocatedTime();
    void subtractPlanTime_data();
    void subtractPlanTime();
    void firstStartAndUnallocated_data();
    void firstStartAndUnallocated();
    void carryOverUnfinishedJobs_data();
    void carryOverUnfinishedJobs();
    void readOnlyBaseCarriesNothingOver();
    void dayChangeBroadcastOnce();
};

namespace {

// The fixed "today" of these tests; kDay + 1 and kDay - 1 are tomorrow and yesterday because a
// TDateTime counts whole days.
const TDateTime kDay = EncodeDate(2024, 3, 11);

// Durations as stored by a save: whole minutes, none as NULL.
QVariant Minutes(int minutes) { return minutes < 0 ? QVariant() : QVariant(minutes / 1440.0); }

// "H:MM" or "-" for none.
QVariant Clock(const QString& text) {
    // "-" becomes a null QVariant, which is stored as NULL like a missing duration.
    if (text == QLatin1String("-")) return {};
    const QStringList parts = text.split(QLatin1Char(':'));
    // Hours and minutes become a day fraction, e.g. "9:30" gives 9/24 + 30/1440 ≈ 0.3958.
    return parts[0].toInt() / 24.0 + parts[1].toInt() / 1440.0;
}

// Every job gets the given date, and a default PlanJob text unless the caller supplied one;
// returns the new row's id.
int AddJob(TdmMain& data, TDateTime date, QVariantMap values = {}) {
    values[QStringLiteral("JobDate")] = date;
    if (!values.contains(QStringLiteral("PlanJob"))) values[QStringLiteral("PlanJob")] = QStringLiteral("дело");
    return InsertRow(data, QStringLiteral("Job"), values);
}

// The column name is spliced into the statement text while the job id is bound as a parameter; the
// result is null when no row matches.
QVariant JobValue(TdmMain& data, int job, const QString& column) {
    return data.SelectValue(QStringLiteral("select %1 from Job where IDJob=?").arg(column), {job});
}

// Rewinds with First before walking, so a query that was already read still yields all its rows.
QList<int> Ids(TMyQuery& query, const QString& key) {
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next()) ids << query.AsInteger(key);
    return ids;
}

// Day fraction to whole minutes, rounded so values like 89.9999 from a stored 0.0625 still compare
// as 90.
int Minute(TDateTime value) { return qRound(value * 1440); }

}  // namespace

// Runs before every test function and every data row, so each case starts at 11:30 on kDay
// whatever an earlier test set.
void TestJobQueries::init() { TClock::SetNow(kDay + EncodeTime(11, 30)); }

// The rows put the placement threshold at 15 minutes of plan or of spent time, 14 falling short. A
// NotShowInWorkDay of 1 hides the job, and a NULL mark counts as not hidden.
void TestJobQueries::dayPlacement_data() {
    QTest::addColumn<int>("plan");  // minutes, -1 for none
    QTest::addColumn<int>("fact");
    QTest::addColumn<QVariant>("notShow");
    QTest::addColumn<bool>("placed");
    QTest::newRow("plan exactly the threshold") << 15 << -1 << QVariant(0) << true;
    QTest::newRow("plan a minute short") << 14 << -1 << QVariant(0) << false;
    QTest::newRow("short plan, enough spent") << 5 << 15 << QVariant(0) << true;
    QTest::newRow("both short") << 14 << 14 << QVariant(0) << false;
    QTest::newRow("neither plan nor spent") << -1 << -1 << QVariant(0) << false;
    QTest::newRow("marked not to show") << 120 << 60 << QVariant(1) << false;
    QTest::newRow("mark left empty") << 60 << -1 << QVariant() << true;
}

void TestJobQueries::dayPlacement() {
    QFETCH(int, plan);
    QFETCH(int, fact);
    QFETCH(QVariant, notShow);
    QFETCH(bool, placed);
    TTestHome home;
    TdmMain& data = home.Data();
    // The job under test is on kDay; the two jobs of the next day, one long and one short, would
    // show up in the placed or the unplaced list if the queries ignored the date.
    const int job = AddJob(data, kDay,
                           {{QStringLiteral("TimePlanExecution"), Minutes(plan)},
                            {QStringLiteral("TimeFactExecution"), Minutes(fact)},
                            {QStringLiteral("NotShowInWorkDay"), notShow}});
    AddJob(data, kDay + 1, {{QStringLiteral("TimePlanExecution"), Minutes(60)}});
    AddJob(data, kDay + 1, {{QStringLiteral("TimePlanExecution"), Minutes(5)}});

    // An id of 0 asks for every placed job of the day rather than one job.
    auto placedJobs = data.OpenDayPlacedJobs(0, kDay);
    auto unplacedJobs = data.OpenDayUnplacedJobs(kDay);

    // Each case expects the job in exactly one of the two lists, never both or neither.
    QCOMPARE(Ids(*placedJobs, QStringLiteral("IDJob")), placed ? QList<int>{job} : QList<int>{});
    QCOMPARE(Ids(*unplacedJobs, QStringLiteral("IDJob")), placed ? QList<int>{} : QList<int>{job});
}

// A nonzero id narrows the placed list to that job. Passing the previous query back reopens it
// with the new arguments; afterwards the current row is the 90-minute job, the first one inserted.
void TestJobQueries::placedSingleJob() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(90)}});
    const int wanted = AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(30)}});

    auto jobs = data.OpenDayPlacedJobs(wanted, kDay);
    QCOMPARE(Ids(*jobs, QStringLiteral("IDJob")), QList<int>{wanted});
    // The earlier query is moved in to be reused, so jobs must not be touched again until the
    // reassignment replaces it.
    jobs = data.OpenDayPlacedJobs(0, kDay, std::move(jobs));
    QCOMPARE(jobs->RecordCount(), 2);
    QCOMPARE(Minute(jobs->AsFloat(QStringLiteral("TimePlanExecution"))), 90);
}

// An empty list yields all customers sorted by name and "0" yields none. Spaces after commas are
// allowed, and the result is sorted by name rather than by id.
void TestJobQueries::idLists_data() {
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty: all in name order") << "" << QStringList{"Альфа", "Бета", "Вега"};
    QTest::newRow("0: none") << "0" << QStringList{};
    QTest::newRow("one") << "2" << QStringList{"Альфа"};
    QTest::newRow("several with spaces") << "3, 1" << QStringList{"Бета", "Вега"};
}

void TestJobQueries::idLists() {
    QFETCH(QString, ids);
    QFETCH(QStringList, names);
    TTestHome home;
    TdmMain& data = home.Data();
    // Insertion order makes Вега id 1, Альфа id 2 and Бета id 3, which the id rows rely on: "2" is
    // Альфа, and "3, 1" gives Бета then Вега by name.
    for (const char* name : {"Вега", "Альфа", "Бета"})
        InsertRow(data, QStringLiteral("Customer"), {{QStringLiteral("NameCustomer"), QString::fromUtf8(name)}});

    auto customers = data.OpenCustomers(ids);

    QStringList found;
    // No First() is called: the opened query is expected to sit on its first row already.
    for (; !customers->Eof(); customers->Next()) found << customers->AsString(QStringLiteral("NameCustomer"));
    QCOMPARE(found, names);
}

// Any text besides ids, commas and spaces must be refused, including a dangling comma.
void TestJobQueries::idListWithOtherTextRefused_data() {
    QTest::addColumn<QString>("ids");
    QTest::newRow("statement") << "1) or (1=1";
    QTest::newRow("letters") << "1,a";
    QTest::newRow("trailing comma") << "1,";
    QTest::newRow("semicolon") << "1;delete from Job";
}

void TestJobQueries::idListWithOtherTextRefused() {
    QFETCH(QString, ids);
    TTestHome home;
    TdmMain& data = home.Data();
    // The same refused list is tried on all six ID-list selectors; the lambdas capture data by
    // reference, so they are used only within this test.
    const QList<std::function<TQueryPtr(const QString&)>> selectors{
        [&](const QString& list) { return data.OpenJobs(list); },
        [&](const QString& list) { return data.OpenTasks(list); },
        [&](const QString& list) { return data.OpenPersons(list); },
        [&](const QString& list) { return data.OpenCustomers(list); },
        [&](const QString& list) { return data.OpenProjects(list); },
        [&](const QString& list) { return data.OpenPeriodicities(list); }};
    for (const auto& select : selectors) QVERIFY_THROWS_EXCEPTION(EDatabaseError, select(ids));
}

// Only jobs on the day of the given moment count: 60 + 30 planned and 45 spent, with the NULL fact
// adding nothing. A day without jobs gives zeros rather than nulls.
void TestJobQueries::dayTotals() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(60)}, {QStringLiteral("TimeFactExecution"), Minutes(45)}});
    AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(30)}});
    AddJob(data, kDay + 1, {{QStringLiteral("TimePlanExecution"), Minutes(600)}});

    // A time of 15:00 is passed, yet all of kDay's jobs count; the 600-minute job of the next day
    // is left out.
    const TDayTotals totals = data.GetDayTotals(kDay + EncodeTime(15, 0));
    QCOMPARE(totals.Count, 2);
    QCOMPARE(Minute(totals.Plan), 90);
    QCOMPARE(Minute(totals.Fact), 45);

    const TDayTotals empty = data.GetDayTotals(kDay - 1);
    QCOMPARE(empty.Count, 0);
    QCOMPARE(empty.Plan, 0.0);
    QCOMPARE(empty.Fact, 0.0);
}

// Rows show 5 hours of effort over 4 days counted as tight while 4 hours is not. Day 0 is due
// today and day -1 is overdue. Completed tasks, tasks with children and tasks without a deadline
// count nowhere.
void TestJobQueries::taskDeadlines_data() {
    QTest::addColumn<int>("daysLeft");  // to the deadline; -1000 for none
    QTest::addColumn<int>("effortHours");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("parent");
    QTest::addColumn<int>("overdue");
    QTest::addColumn<int>("dueToday");
    QTest::addColumn<int>("tight");
    QTest::newRow("5 h in 4 days is tight") << 4 << 5 << false << false << 0 << 0 << 1;
    QTest::newRow("4 h in 4 days is not") << 4 << 4 << false << false << 0 << 0 << 0;
    QTest::newRow("due today") << 0 << 1 << false << false << 0 << 1 << 0;
    QTest::newRow("overdue") << -1 << 1 << false << false << 1 << 0 << 0;
    QTest::newRow("completed not counted") << -1 << 1 << true << false << 0 << 0 << 0;
    QTest::newRow("parent not counted") << -1 << 1 << false << true << 0 << 0 << 0;
    QTest::newRow("no deadline not counted") << -1000 << 100 << false << false << 0 << 0 << 0;
}

void TestJobQueries::taskDeadlines() {
    QFETCH(int, daysLeft);
    QFETCH(int, effortHours);
    QFETCH(bool, completed);
    QFETCH(bool, parent);
    QFETCH(int, overdue);
    QFETCH(int, dueToday);
    QFETCH(int, tight);
    TTestHome home;
    TdmMain& data = home.Data();
    // Effort is stored as a day fraction, so 5 hours becomes 5/24.
    QVariantMap values{{QStringLiteral("NameTask"), QStringLiteral("задача")},
                       {QStringLiteral("Laboriousness"), effortHours / 24.0}};
    // The -1000 sentinel leaves DatePlanCompletion unset instead of storing a date.
    if (daysLeft != -1000) values[QStringLiteral("DatePlanCompletion")] = kDay + daysLeft;
    if (completed) values[QStringLiteral("DateFactCompletion")] = kDay - 2;
    const int task = InsertRow(data, QStringLiteral("Task"), values);
    // A child pointing at this task makes it a parent, which takes its overdue deadline out of the
    // counts; the child itself has no deadline.
    if (parent)
        InsertRow(data, QStringLiteral("Task"),
               {{QStringLiteral("NameTask"), QStringLiteral("подзадача")}, {QStringLiteral("FIDParentTask"), task}});

    const TTaskDeadlines counts = data.CountTaskDeadlines();

    QCOMPARE(counts.Overdue, overdue);
    QCOMPARE(counts.DueToday, dueToday);
    QCOMPARE(counts.Tight, tight);
}

// Names containing "--" anywhere are left out, whether at the start or the end, while a single
// hyphen stays; the rest come back sorted by name.
void TestJobQueries::kindJobsHideDoubleHyphen() {
    TTestHome home;
    TdmMain& data = home.Data();
    for (const char* name : {"Звонок", "--служебная--", "старая--", "Встреча - выезд"})
        InsertRow(data, QStringLiteral("KindJob"), {{QStringLiteral("NameKindJob"), QString::fromUtf8(name)}});

    auto kinds = data.OpenKindJobs();

    QStringList names;
    for (; !kinds->Eof(); kinds->Next()) names << kinds->AsString(QStringLiteral("NameKindJob"));
    QCOMPARE(names, (QStringList{QStringLiteral("Встреча - выезд"), QStringLiteral("Звонок")}));
}

// A nonzero date is stored without asking. A date of 0 opens the date dialog: an answered dialog
// stores its answer, and a cancelled one leaves the job on kDay - 1.
void TestJobQueries::postponeJob_data() {
    QTest::addColumn<double>("given");
    QTest::addColumn<QList<double>>("answers");  // dates the dialog returns; none: cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<double>("stored");
    QTest::newRow("date given") << kDay + 1 << QList<double>{} << false << kDay + 1;
    QTest::newRow("dialog answered") << 0.0 << QList<double>{kDay + 5} << true << kDay + 5;
    QTest::newRow("dialog cancelled") << 0.0 << QList<double>{} << true << kDay - 1;
}

void TestJobQueries::postponeJob() {
    QFETCH(double, given);
    QFETCH(QList<double>, answers);
    QFETCH(bool, asked);
    QFETCH(double, stored);
    TTestHome home;
    TdmMain& data = home.Data();
    const int id = AddJob(data, kDay - 1, {{QStringLiteral("PlanJob"), QStringLiteral("Позвонить")}});
    TJob job(data, id);
    QVERIFY(job.Load());
    // Queued answers are consumed by the scripted prompt; an empty queue makes the dialog count as
    // cancelled.
    for (const double date : answers) home.Prompt.Dates.push_back(date);

    data.PostponeJob(job, given);

    // The dialog is expected to be offered kDay + 2 as its date.
    QCOMPARE(home.Prompt.AskedDates, asked ? QList<TDateTime>{kDay + 2} : QList<TDateTime>{});
    // The prompt text joins a caption and the job's PlanJob with '|'.
    if (asked) QCOMPARE(home.Prompt.All.first(), QStringLiteral("Запланировать на...|Позвонить"));
    QCOMPARE(JobValue(data, id, QStringLiteral("JobDate")).toDouble(), stored);
}

// The first start is 9:00 and now is 11:30, so 150 minutes have passed; 105 + 10 are spent,
// leaving 35 unallocated. Adding them to the untimed job makes it 45, unallocated 0 and day fact
// 150.
void TestJobQueries::addUnallocatedTime() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJob(data, kDay, {{QStringLiteral("TimePlanStart"), Clock("9:00")}, {QStringLiteral("TimeFactExecution"), Minutes(105)}});
    const int untimed = AddJob(data, kDay, {{QStringLiteral("TimeFactExecution"), Minutes(10)}});
    // First start is computed before the day's facts, as in firstStartAndUnallocated; the expected
    // 35 minutes are measured from that 9:00 start.
    data.CalcFirstStartToday();
    data.CalcDayFactTime();
    QCOMPARE(Minute(data.FUnallocatedTime), 35);

    data.AddUnallocatedTime(untimed);

    QCOMPARE(Minute(JobValue(data, untimed, QStringLiteral("TimeFactExecution")).toDouble()), 45);
    QCOMPARE(Minute(data.FUnallocatedTime), 0);
    QCOMPARE(Minute(data.FDayFactTime), 150);
    // An id of 0 is accepted without error, while an id with no row throws.
    data.AddUnallocatedTime(0);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, data.AddUnallocatedTime(untimed + 100));
}

// The split-off job's plan is taken off the whole; when nothing positive remains the plan is
// stored as NULL.
void TestJobQueries::subtractPlanTime_data() {
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("part");  // -2: the split-off job is missing
    QTest::addColumn<int>("rest");  // -1: none left
    QTest::newRow("part taken off") << 90 << 30 << 60;
    QTest::newRow("all of it: none left") << 90 << 90 << -1;
    // A part larger than the whole would wrap round to a plan of almost a day.
    QTest::newRow("more than all of it: none left") << 30 << 90 << -1;
    QTest::newRow("split-off job missing: unchanged") << 90 << -2 << 90;
}

void TestJobQueries::subtractPlanTime() {
    QFETCH(int, whole);
    QFETCH(int, part);
    QFETCH(int, rest);
    TTestHome home;
    TdmMain& data = home.Data();
    const int job = AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(whole)}});
    // job + 100 is an id no row has, standing in for a split-off job that was deleted.
    const int split = part == -2 ? job + 100 : AddJob(data, kDay, {{QStringLiteral("TimePlanExecution"), Minutes(part)}});

    data.SubtractPlanTime(job, split);

    const QVariant stored = JobValue(data, job, QStringLiteral("TimePlanExecution"));
    // NULL rather than 0 marks a plan with nothing left.
    if (rest < 0)
        QVERIFY(stored.isNull());
    else
        QCOMPARE(Minute(stored.toDouble()), rest);
}

// In the third row the expected unallocated time is 11:30 − 8:00 = 3:30 although 0:30 is spent, on
// a job starting at 4:30 before the first start. In the last row that job is the only one, the day
// counts from midnight, and its hour is taken off: 11:30 − 1:00 = 10:30.
void TestJobQueries::firstStartAndUnallocated_data() {
    QTest::addColumn<QString>("jobs");  // "start fact" pairs for today, separated by ';'
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("firstStart");
    QTest::addColumn<QString>("unallocated");
    QTest::addColumn<QString>("fact");
    QTest::newRow("starts at 09:00, 11:30 now") << "9:00 1:00; - 0:45; 10:00 0:00" << "11:30" << "9:00" << "0:45" << "1:45";
    QTest::newRow("before the first start: none") << "9:00 1:00; - 0:45" << "8:00" << "9:00" << "0:00" << "1:45";
    QTest::newRow("04:30 is not a first start") << "4:30 0:30; 8:00 0:00" << "11:30" << "8:00" << "3:30" << "0:30";
    QTest::newRow("05:00 is not a first start") << "5:00 0:00; 7:00 0:00" << "11:30" << "7:00" << "4:30" << "0:00";
    QTest::newRow("only 04:30: counted from midnight") << "4:30 1:00" << "11:30" << "0:00" << "10:30" << "1:00";
}

void TestJobQueries::firstStartAndUnallocated() {
    QFETCH(QString, jobs);
    QFETCH(QString, now);
    QFETCH(QString, firstStart);
    QFETCH(QString, unallocated);
    QFETCH(QString, fact);
    TTestHome home;
    TdmMain& data = home.Data();
    for (const QString& job : jobs.split(QLatin1Char(';'))) {
        // simplified trims the space after each ';', so a single-space split gives [start, fact].
        const QStringList parts = job.simplified().split(QLatin1Char(' '));
        AddJob(data, kDay, {{QStringLiteral("TimePlanStart"), Clock(parts[0])}, {QStringLiteral("TimeFactExecution"), Clock(parts[1])}});
    }
    // A job of the previous day with 4 hours spent must not touch today's first start or totals.
    AddJob(data, kDay - 1, {{QStringLiteral("TimePlanStart"), Clock("6:00")}, {QStringLiteral("TimeFactExecution"), Minutes(240)}});
    // Set after the rows are inserted, overriding init's 11:30 for this row.
    TClock::SetNow(kDay + Clock(now).toDouble());

    data.CalcFirstStartToday();
    data.CalcDayFactTime();

    // Values are compared as clock text rather than as doubles, so differences below a minute do
    // not fail the test.
    QCOMPARE(FormatClock(data.FFirstStartToday), FormatClock(Clock(firstStart).toDouble()));
    QCOMPARE(FormatClock(data.FUnallocatedTime), FormatClock(Clock(unallocated).toDouble()));
    QCOMPARE(FormatClock(data.FDayFactTime), FormatClock(Clock(fact).toDouble()));
}

// Only a job before today that is not completed, has no start (NULL or 0) and no spent time is
// moved.
void TestJobQueries::carryOverUnfinishedJobs_data() {
    QTest::addColumn<int>("day");  // relative to today
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("fact");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("moved");
    const QVariant none;
    QTest::newRow("open untimed job of yesterday") << -1 << none << none << false << true;
    QTest::newRow("a week ago, start 0") << -7 << QVariant(0.0) << none << false << true;
    QTest::newRow("with a start time") << -1 << Clock("10:00") << none << false << false;
    QTest::newRow("with spent time") << -1 << none << Minutes(20) << false << false;
    QTest::newRow("completed") << -1 << none << none << true << false;
    QTest::newRow("today") << 0 << none << none << false << false;
    QTest::newRow("tomorrow") << 1 << none << none << false << false;
}

void TestJobQueries::carryOverUnfinishedJobs() {
    QFETCH(int, day);
    QFETCH(QVariant, start);
    QFETCH(QVariant, fact);
    QFETCH(bool, completed);
    QFETCH(bool, moved);
    TTestHome home;
    TdmMain& data = home.Data();
    const int job = AddJob(data, kDay + day,
                           {{QStringLiteral("TimePlanStart"), start},
                            {QStringLiteral("TimeFactExecution"), fact},
                            {QStringLiteral("TimePlanExecution"), Minutes(30)},
                            {QStringLiteral("Completed"), completed ? 1 : 0}});

    data.CarryOverUnfinishedJobs();

    // Moved jobs land on kDay itself, and the planned 30 minutes survive the move.
    QCOMPARE(JobValue(data, job, QStringLiteral("JobDate")).toDouble(), moved ? kDay : kDay + day);
    QCOMPARE(Minute(JobValue(data, job, QStringLiteral("TimePlanExecution")).toDouble()), 30);
}

// A base opened read-only must leave yesterday's job where it is.
void TestJobQueries::readOnlyBaseCarriesNothingOver() {
    SKIP_ON_SERVER("a read-only base is a file the user may not write; on a server it is the login's rights");
    TTestHome home;
    TdmMain& data = home.Data();
    const int job = AddJob(data, kDay - 1, {{QStringLiteral("TimePlanExecution"), Minutes(30)}});
    QVERIFY(home.ReopenReadOnly());

    data.CarryOverUnfinishedJobs();

    QCOMPARE(JobValue(data, job, QStringLiteral("JobDate")).toDouble(), kDay - 1);
}

// Records every broadcast message with its wParam. The first tick at 23:59 sends only a minute
// tick, and the two ticks after midnight produce a single day change. Setting the clock back also
// counts as a change of day.
void TestJobQueries::dayChangeBroadcastOnce() {
    QList<QPair<int, long long>> sent;
    SetBroadcastHook([&](int message, long long wParam, long long) { sent.append({message, wParam}); });
    // Set before the home is created, so anything it reads from the clock at creation already sees
    // 23:59 on kDay.
    TClock::SetNow(kDay + EncodeTime(23, 59));
    TTestHome home;
    TdmMain& data = home.Data();
    // Counts only day-change messages among everything sent so far.
    const auto dayChanges = [&] {
        return std::count_if(sent.cbegin(), sent.cend(), [](const auto& entry) { return entry.first == WM_DAY_CHANGED; });
    };

    data.TimerTick();
    // The first tick sends exactly one message: a minute tick whose wParam is 1.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.last(), (QPair<int, long long>{WM_MINUTE_TICK, 1}));
    QCOMPARE(dayChanges(), 0);

    // Two ticks in the new day, at 00:00:30 and 00:01:30; the second must not announce the change
    // again.
    for (const TDateTime now : {kDay + 1 + EncodeTime(0, 0, 30), kDay + 1 + EncodeTime(0, 1, 30)}) {
        TClock::SetNow(now);
        data.TimerTick();
    }
    QCOMPARE(dayChanges(), 1);
    QCOMPARE(sent.last().first, int(WM_MINUTE_TICK));
    QCOMPARE(data.FCurrentDay, kDay + 1);

    // The clock put back a day is a change of day as well.
    TClock::SetNow(kDay + EncodeTime(12, 0));
    data.TimerTick();
    QCOMPARE(dayChanges(), 2);
    // The hook captures sent by reference, so it is cleared before sent goes out of scope.
    SetBroadcastHook(nullptr);
}

// Builds a main without a GUI application object.
QTEST_GUILESS_MAIN(TestJobQueries)
#include "tst_jobqueries.moc"
