/*
 * Checks how TDayLayout places a day's jobs, built from short text specs by ParseTestJobs. Jobs
 * with a start stand at it, and the rest are fitted in CompareJobs order into the free time that
 * begins at the working-day start, or today at the rounded clock. Results are read through
 * PlacesText, where "id@hh:mm" is a placed box and "id-" an unplaced one, listed in the layout's
 * box order. Reload, Arrange, AddJob, RemoveJob, UpdateJob and BringToFront are driven in turn on
 * one layout. The same tests cover the job order, the shown-in-day filter and the importance
 * weight lookup.
 */
#include <QtTest>

#include "LayoutTestJobs.h"
#include "calendar/DayLayout.h"
#include "calendar/ImportanceWeights.h"

class TestDayPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
    void jobsShownInDay_data();
    void jobsShownInDay();
    void compareJobs_data();
    void compareJobs();
    void importanceWeights();
    void arrangeFollowsTheClock();
    void addJobWithoutStartFitsAgain();
    void removeJobFreesItsTime();
    void pressedBoxComesLastAmongEquals();
    void updateKeepsPlaceOfJobThatLostItsStart();
};

// Layout for kTestDay at 1440 pixels a day, one pixel a minute, so box tops and heights below read
// as minutes (a two-hour box checks out at 118).
static TDayLayout MakeLayout(TDateTime defaultTimeStart = EncodeTime(8, 0)) {
    return TDayLayout({kTestDay, defaultTimeStart, 1440});
}

// Noon three days before kTestDay; as "now" it lies on another date, so free time starts at the
// working-day start and not at the clock.
static TDateTime OtherDay() { return kTestDay - 3 + EncodeTime(12, 0); }

void TestDayPlacement::placement_data() {
    QTest::addColumn<QString>("defaultTimeStart");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QString>("places");
    QTest::addColumn<int>("unplaced");

    const QString other;  // "now" on another date
    QTest::newRow("empty day") << "8:00" << other << QStringList{} << "" << 0;
    QTest::newRow("firm and approximate starts stand at their times")
        << "8:00" << other << QStringList{"1 @14:00 plan=1:00", "2 @9:00 ~ plan=0:30", "3 @9:10 plan=1:00"}
        << "1@14:00 2@09:00 3@09:10" << 0;
    // Job 1 holds 9:00–10:00, leaving 8:00–9:00 and 10:00 on; job 2 is longer, is fitted first and
    // needs 1:30, more than the hour before 9:00, so it goes to 10:00 while job 3 takes 8:00.
    QTest::newRow("untimed jobs fill free time around timed ones")
        << "8:00" << other << QStringList{"1 @9:00 plan=1:00", "2 plan=1:30", "3 plan=0:30"}
        << "1@09:00 2@10:00 3@08:00" << 0;
    // Worked order: the w=2 jobs 2 then 5 (longer first) take 8:00 and 9:00, then at weight 0 the
    // task job 4 at 9:30, the project job 1 at 10:30, and only then the longest, job 3, at 11:30.
    QTest::newRow("weight, then task, then project, then length")
        << "8:00" << other
        << QStringList{"1 plan=1:00 project", "2 plan=1:00 w=2", "3 plan=2:00", "4 plan=1:00 task", "5 plan=0:30 w=2"}
        << "1@10:30 2@08:00 3@11:30 4@09:30 5@09:00" << 0;
    QTest::newRow("task-linked job first among equal weights")
        << "8:00" << other << QStringList{"1 plan=1:00 w=1 task", "2 plan=1:00 w=1"} << "1@08:00 2@09:00" << 0;
    // Job 2 is fitted by its 1:30 spent time, not its 1:00 plan, and the 8:00–9:30 slice is
    // exactly that long.
    QTest::newRow("spent time longer than planned fits a slice as long as it")
        << "8:00" << other << QStringList{"1 @9:30 plan=1:00", "2 plan=1:00 fact=1:30", "3 plan=0:30"}
        << "1@09:30 2@08:00 3@10:30" << 0;
    // The slice before job 1 is 1:25, five minutes short of 1:30, so job 2 goes right after job 1
    // ends at 10:25.
    QTest::newRow("slice shorter than spent time is passed over")
        << "8:00" << other << QStringList{"1 @9:25 plan=1:00", "2 plan=1:00 fact=1:30"} << "1@09:25 2@10:25" << 0;
    QTest::newRow("a job fitting exactly leaves no gap")
        << "8:00" << other << QStringList{"1 @9:00 plan=1:00", "2 plan=1:00 w=1", "3 plan=1:00"}
        << "1@09:00 2@08:00 3@10:00" << 0;
    // Job 1 covers 7:00–9:00, so free time opens at 9:00 instead of 8:00.
    QTest::newRow("timed job across the start of free time")
        << "8:00" << other << QStringList{"1 @7:00 plan=2:00", "2 plan=0:30"} << "1@07:00 2@09:00" << 0;
    // With the next row this pins the end of the day: from 8:00 a 15:59 job fits and a 16:00 one
    // does not.
    QTest::newRow("job longer than the free time stays unplaced")
        << "8:00" << other << QStringList{"1 plan=16:00", "2 plan=1:00"} << "1- 2@08:00" << 1;
    QTest::newRow("job exactly as long as the rest of the day")
        << "8:00" << other << QStringList{"1 plan=15:59"} << "1@08:00" << 0;
    // Job 1 ends at 23:59, leaving only 8:00–10:00; job 3 wins it by weight and job 2 of equal
    // length is counted as unplaced.
    QTest::newRow("heavier job takes the only gap, the lighter one no room")
        << "8:00" << other << QStringList{"1 @10:00 plan=13:59", "2 plan=2:00", "3 plan=2:00 w=1"}
        << "1@10:00 2- 3@08:00" << 1;
    // Job 1 holds 23:00 to the day's end, job 2 fills 8:00–23:00 exactly, and no room is left for
    // job 3.
    QTest::newRow("timed job running past midnight")
        << "8:00" << other << QStringList{"1 @23:00 plan=2:00", "2 plan=15:00", "3 plan=0:30"}
        << "1@23:00 2@08:00 3-" << 1;
    // Jobs 1 and 2 overlap and together cover 8:30–10:30; the heavier job 3 takes 8:00–8:30 and
    // job 4 follows at 10:30.
    QTest::newRow("overlapping timed jobs")
        << "8:00" << other << QStringList{"1 @8:30 plan=1:00", "2 @9:00 plan=1:30", "3 plan=0:30 w=1", "4 plan=0:30"}
        << "1@08:30 2@09:00 3@08:00 4@10:30" << 0;
    // The clock 13:07 rounds to 13:05, where free time begins; the timed job at 9:00 keeps its
    // place.
    QTest::newRow("today after the working day began")
        << "8:00" << "13:07" << QStringList{"1 plan=1:00", "2 @9:00 plan=1:00"} << "1@13:05 2@09:00" << 0;
    QTest::newRow("today before the working day")
        << "8:00" << "7:00" << QStringList{"1 plan=1:00"} << "1@08:00" << 0;
    // 23:58 rounds up to midnight, so no free time is left in the day.
    QTest::newRow("today at 23:58 nothing is fitted any more")
        << "8:00" << "23:58" << QStringList{"1 plan=0:30"} << "1-" << 1;
    // A start of 30 seconds counts as no start, so the job is fitted from 8:00 like an untimed
    // one.
    QTest::newRow("a start of a few seconds is no start time")
        << "8:00" << other << QStringList{"1 @0:00:30 plan=1:00"} << "1@08:00" << 0;
    // Of two equal jobs the later one in the order gets the earlier time, so job 2 stands at
    // 00:00.
    QTest::newRow("working day from midnight places a job at 00:00")
        << "0:00" << other << QStringList{"1 plan=1:00", "2 plan=1:00"} << "1@01:00 2@00:00" << 0;
}

void TestDayPlacement::placement() {
    QFETCH(QString, defaultTimeStart);
    QFETCH(QString, now);
    QFETCH(QStringList, jobs);
    TDayLayout layout = MakeLayout(ParseTestTime(defaultTimeStart));
    const TDateTime moment = now.isEmpty() ? OtherDay() : kTestDay + ParseTestTime(now);
    QFETCH(int, unplaced);
    // Reload returns its unplaced count, which must agree with UnplacedCount.
    QCOMPARE(layout.Reload(ParseTestJobs(jobs), moment), unplaced);
    QCOMPARE(layout.UnplacedCount(), unplaced);
    QTEST(PlacesText(layout), "places");
    for (const TLayoutBox& box : layout.Boxes()) {
        // Placed boxes sit at the pixel of their start on the layout's scale; unplaced ones keep
        // Top 0.
        QCOMPARE(box.Top, box.Placed ? layout.Scale().TimeToPixels(box.Start) : 0);
        QVERIFY(box.Height >= 0);
    }
}

// Each row shifts a job's date by dayOffset and sets its hidden flag; with a 15-minute minimum,
// either plan or spent time alone must reach it.
void TestDayPlacement::jobsShownInDay_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("shown");
    QTest::newRow("planned exactly the minimum") << "1 plan=0:15" << 0 << false << true;
    QTest::newRow("spent the minimum") << "1 plan=0:05 fact=0:15" << 0 << false << true;
    QTest::newRow("a minute short") << "1 plan=0:14" << 0 << false << false;
    QTest::newRow("no times at all") << "1" << 0 << false << false;
    QTest::newRow("hidden from the working day") << "1 plan=2:00" << 0 << true << false;
    QTest::newRow("another date") << "1 plan=2:00" << 1 << false << false;
}

void TestDayPlacement::jobsShownInDay() {
    QFETCH(QString, job);
    QFETCH(int, dayOffset);
    QFETCH(bool, hidden);
    TLayoutJob layoutJob = ParseTestJob(job);
    // The added 10:00 puts a time of day on JobDate, so the date match has to ignore it.
    layoutJob.JobDate += dayOffset + EncodeTime(10, 0);
    layoutJob.NotShowInWorkDay = hidden;
    QTEST(layoutJob.IsShownInDay(kTestDay, EncodeTime(0, 15)), "shown");
}

// A positive result means a goes before b in placement order; in the third row the project job b
// outranks the planned a though b has no plan at all.
void TestDayPlacement::compareJobs_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("weight decides first") << "1 w=2" << "2 w=1 task project plan=5:00" << 1;
    QTest::newRow("task before project") << "1 task" << "2 project plan=5:00" << 1;
    QTest::newRow("project before length") << "1 plan=0:30" << "2 project" << -1;
    QTest::newRow("longer plan") << "1 plan=1:05" << "2 plan=1:00" << 1;
    QTest::newRow("equal") << "1 w=3 task plan=1:00" << "2 w=3 task plan=1:00" << 0;
}

void TestDayPlacement::compareJobs() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(CompareJobs(ParseTestJob(a), ParseTestJob(b)), result);
    // Swapping the arguments must flip the sign.
    QCOMPARE(CompareJobs(ParseTestJob(b), ParseTestJob(a)), -result);
}

// Add maps an importance id to a weight, and Resolve writes each job's Weight from its
// FidImportance.
void TestDayPlacement::importanceWeights() {
    TImportanceWeights weights;
    weights.Add(7, 10);
    weights.Add(8, 3);
    weights.Add(9, 5);
    std::vector<TLayoutJob> jobs(3);
    jobs[0].FidImportance = 9;
    jobs[1].FidImportance = 0;
    jobs[2].FidImportance = 42;
    weights.Resolve(jobs);
    QCOMPARE(jobs[0].Weight, 5);
    QCOMPARE(jobs[1].Weight, 3);
    // Ids 0 and 42 were never added and both come out 3, the weight given to id 8; an empty table
    // gives 0.
    QCOMPARE(jobs[2].Weight, 3);
    QCOMPARE(TImportanceWeights().WeightOf(1), 0);
}

// Arrange refits the untimed jobs against a new "now" and returns the unplaced count.
void TestDayPlacement::arrangeFollowsTheClock() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 plan=1:00", "2 @15:00 plan=1:00"}), kTestDay + EncodeTime(10, 0));
    QCOMPARE(PlacesText(layout), QString("1@10:00 2@15:00"));
    QCOMPARE(layout.Arrange(kTestDay + EncodeTime(14, 31)), 0);
    // At 14:31 free time starts at 14:30, where hour-long job 1 would overlap job 2 at 15:00, so
    // it moves to 16:00.
    QCOMPARE(PlacesText(layout), QString("1@16:00 2@15:00"));
    QCOMPARE(layout.Arrange(kTestDay + EncodeTime(23, 30)), 1);
    // At 23:30 less than an hour is left, so job 1 becomes unplaced.
    QCOMPARE(PlacesText(layout), QString("1- 2@15:00"));
    QCOMPARE(layout.UnplacedJobIds(), QString("1"));
}

void TestDayPlacement::addJobWithoutStartFitsAgain() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 plan=1:00", "2 @9:00 plan=1:00"}), OtherDay());
    // AddJob returns the new box's index; the heavier job 3 takes 8:00 and pushes job 1 to 10:00.
    QCOMPARE(layout.AddJob(ParseTestJob("3 plan=1:00 w=5"), OtherDay()), 2);
    QCOMPARE(PlacesText(layout), QString("1@10:00 2@09:00 3@08:00"));
    // Free time left runs from 11:00 to the day's end, under 13 hours, so the 14-hour job 4 cannot
    // fit.
    QCOMPARE(layout.AddJob(ParseTestJob("4 plan=14:00"), OtherDay()), 3);
    QCOMPARE(layout.UnplacedCount(), 1);
    QCOMPARE(layout.UnplacedJobIds(), QString("4"));
    // Job 5 has a start and stands at 8:30 inside job 3's hour; no untimed job moves for it.
    QCOMPARE(layout.AddJob(ParseTestJob("5 @8:30 plan=0:10"), OtherDay()), 4);
    QCOMPARE(PlacesText(layout), QString("1@10:00 2@09:00 3@08:00 4- 5@08:30"));
    QCOMPARE(layout.IndexOf(5), 4);
    QCOMPARE(layout.IndexOf(6), -1);
}

void TestDayPlacement::removeJobFreesItsTime() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 @8:00 plan=2:00", "2 plan=1:00", "3 plan=13:59"}), OtherDay());
    // Length order fits job 3 (13:59) before job 2, so 3 fills 10:00 to the day's end and 2 is
    // left out.
    QCOMPARE(PlacesText(layout), QString("1@08:00 2- 3@10:00"));
    // Removing the 8:00–10:00 job lets job 3 start at 8:00 and end at 21:59, where job 2 now fits.
    layout.RemoveJob(0, OtherDay());
    QCOMPARE(PlacesText(layout), QString("2@21:59 3@08:00"));
    QCOMPARE(layout.UnplacedCount(), 0);
    QCOMPARE(layout.EarliestStart(), EncodeTime(8, 0));
}

// Among equally important jobs the one later in the column's order gets the earlier time, so a box
// brought to the front (pressed) moves ahead of its equals at the next arrangement.
void TestDayPlacement::pressedBoxComesLastAmongEquals() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 plan=1:00", "2 plan=1:00", "3 plan=1:00"}), OtherDay());
    QCOMPARE(PlacesText(layout), QString("1@10:00 2@09:00 3@08:00"));
    // Job 1 moves to the end of the box order, as PlacesText then shows, and so gets the earliest
    // time.
    layout.BringToFront(0);
    layout.Arrange(OtherDay());
    QCOMPARE(PlacesText(layout), QString("2@10:00 3@09:00 1@08:00"));
    // The exchange sort is not stable: with a lighter job behind two equal ones, the first of the
    // equals gets the earliest time.
    layout.Reload(ParseTestJobs({"1 plan=1:00 w=2", "2 plan=1:00 w=2", "3 plan=1:00 w=1"}), OtherDay());
    QCOMPARE(PlacesText(layout), QString("1@08:00 2@09:00 3@10:00"));
}

void TestDayPlacement::updateKeepsPlaceOfJobThatLostItsStart() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 @12:00 plan=1:00", "2 plan=1:00"}), OtherDay());
    // Job 1 loses its start and grows to two hours, yet keeps 12:00 until the next arrangement;
    // its height is its 120 minutes less 2.
    layout.UpdateJob(0, ParseTestJob("1 plan=2:00"));
    QCOMPARE(PlacesText(layout), QString("1@12:00 2@08:00"));
    QCOMPARE(layout.Boxes()[0].Height, 118);
    // A job that gains a start moves to it at once.
    layout.UpdateJob(1, ParseTestJob("2 @16:00 plan=1:00"));
    QCOMPARE(PlacesText(layout), QString("1@12:00 2@16:00"));
    // Only Arrange refits job 1, now untimed, into the first free slot at 8:00.
    layout.Arrange(OtherDay());
    QCOMPARE(PlacesText(layout), QString("1@08:00 2@16:00"));
}

QTEST_GUILESS_MAIN(TestDayPlacement)
#include "tst_dayplacement.moc"
