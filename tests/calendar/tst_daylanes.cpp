/*
 * Tests how TDayLayout gives side-by-side lanes to boxes that overlap in a day column. Jobs are
 * written as short texts, parsed and loaded into a layout. LanesText lists each box's id, lane and
 * lane count in box order, and the table rows and edit tests compare against it. CheckLanes states
 * the rule directly by grouping placed boxes that overlap, even through other boxes. A seeded
 * random test runs that check after every kind of edit: moves, updates, additions, removals,
 * bringing to front and rescaling.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "LayoutTestJobs.h"
#include "calendar/DayLayout.h"

class TestDayLanes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lanes_data();
    void lanes();
    void movingAwaySplitsTheGroup();
    void relayBandLeavesOtherGroupsAlone();
    void fittingAgainRenewsLanesOfBoxesItMoved();
    void rescalingRenewsLanes();
    void lanesStayConsistentThroughEdits();
};

// One pixel a minute keeps the numbers readable.
static TDayLayout MakeLayout(int pixelsPerDay = 1440) { return TDayLayout({kTestDay, EncodeTime(8, 0), pixelsPerDay}); }

// Three days before the test day; most tests pass it as the layout's second argument, while the
// random test passes moments on the test day itself.
static TDateTime OtherDay() { return kTestDay - 3; }

// Every placed box's lane count is the size of its overlap group, and the group's lanes are all
// different; so no two overlapping boxes share a lane.
static QString CheckLanes(const TDayLayout& layout) {
    const std::vector<TLayoutBox>& boxes = layout.Boxes();
    const int n = layout.Count();
    // Each slot holds the index of the box that started its group, or -1 until visited; unplaced
    // boxes stay at -1.
    std::vector<int> group(n, -1);
    for (int start = 0; start < n; ++start) {
        if (!boxes[start].Placed || group[start] >= 0) continue;
        std::vector<int> members{start};
        group[start] = start;
        // The loop walks members as the list grows, so any placed, ungrouped box touching any
        // member joins. A chain of 9:00-10:00, 9:30-11:00 and 10:30-11:30 thus forms one group,
        // though the first and last do not touch.
        for (size_t k = 0; k < members.size(); ++k)
            for (int other = 0; other < n; ++other) {
                const TLayoutBox& a = boxes[members[k]];
                const TLayoutBox& b = boxes[other];
                // Both ends are compared inclusively with Bottom().
                if (b.Placed && group[other] < 0 && a.Top <= b.Bottom() && b.Top <= a.Bottom()) {
                    group[other] = start;
                    members.push_back(other);
                }
            }
        std::vector<bool> used(members.size(), false);
        for (const int m : members) {
            const TLayoutBox& box = boxes[m];
            // Returns the first fault as text, so a QCOMPARE against an empty string prints it.
            if (box.LaneCount != static_cast<int>(members.size()))
                return QStringLiteral("job %1 has %2 lanes in a group of %3").arg(box.IDJob).arg(box.LaneCount).arg(members.size());
            if (box.Lane < 0 || box.Lane >= box.LaneCount || used[box.Lane])
                return QStringLiteral("job %1 has lane %2, taken or outside its group").arg(box.IDJob).arg(box.Lane);
            used[box.Lane] = true;
        }
    }
    // An empty string means every group passed.
    return {};
}

void TestDayLanes::lanes_data() {
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<QString>("lanes");
    QTest::newRow("chain of three shares one group")
        << QStringList{"1 @9:00 plan=1:00", "2 @9:30 plan=1:30", "3 @10:30 plan=1:00"} << "1:0/3 2:1/3 3:2/3";
    // The same chain listed from its last job: job 3 starts the search with lane 0, reaches job 2
    // (lane 1), and from there job 1 (lane 2).
    QTest::newRow("lanes follow a depth-first search in column order")
        << QStringList{"3 @10:30 plan=1:00", "1 @9:00 plan=1:00", "2 @9:30 plan=1:30"} << "3:0/3 1:2/3 2:1/3";
    // At one pixel a minute, 10:00 plus an hour ends where 11:00 begins, and that does not count
    // as overlap.
    QTest::newRow("end to end jobs do not touch")
        << QStringList{"1 @10:00 plan=1:00", "2 @11:00 plan=1:00"} << "1:0/1 2:0/1";
    QTest::newRow("boxes meeting on a pixel overlap")
        << QStringList{"1 @10:00 plan=1:02", "2 @11:00 plan=1:00"} << "1:0/2 2:1/2";
    // From 10:00, 1:30 spent reaches past 11:00, though the 0:30 planned alone would not.
    QTest::newRow("spent time makes the box longer")
        << QStringList{"1 @10:00 plan=0:30 fact=1:30", "2 @11:00 plan=1:00"} << "1:0/2 2:1/2";
    QTest::newRow("separate groups")
        << QStringList{"1 @9:00 plan=1:00", "2 @9:30 plan=1:00", "3 @14:00 plan=1:00", "4 @14:00 plan=0:30", "5 @17:00 plan=1:00"}
        << "1:0/2 2:1/2 3:0/2 4:1/2 5:0/1";
    // Job 1 fills the day from 8:00 to 23:59, so job 2, with no start, finds no place and keeps a
    // lane of its own. Job 3 overlaps only job 1.
    QTest::newRow("unplaced boxes take no part")
        << QStringList{"1 @8:00 plan=15:59", "2 plan=1:00", "3 @12:00 plan=1:00"} << "1:0/2 2:0/1 3:1/2";
}

void TestDayLanes::lanes() {
    QFETCH(QStringList, jobs);
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs(jobs), OtherDay());
    // QTEST compares with the row's lanes column, and CheckLanes then checks the rule on its own.
    QTEST(LanesText(layout), "lanes");
    QCOMPARE(CheckLanes(layout), QString());
}

void TestDayLanes::movingAwaySplitsTheGroup() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 @9:00 plan=1:00", "2 @9:30 plan=1:30", "3 @10:30 plan=1:00"}), OtherDay());
    // Index 1 is job 2. At 15:00 it leaves jobs 1 and 3 apart, each alone; back at 9:45 it spans
    // until 11:15 and joins all three again.
    layout.MoveBox(1, EncodeTime(15, 0));
    QCOMPARE(LanesText(layout), QString("1:0/1 2:0/1 3:0/1"));
    layout.MoveBox(1, EncodeTime(9, 45));
    QCOMPARE(LanesText(layout), QString("1:0/3 2:1/3 3:2/3"));
}

// Lanes of groups away from the band stay as they were, even where assigning all lanes afresh
// would number them differently.
void TestDayLanes::relayBandLeavesOtherGroupsAlone() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 @9:00 plan=1:00", "2 @9:30 plan=1:00", "3 @14:00 plan=1:00", "4 @14:30 plan=1:00"}),
                  OtherDay());
    QCOMPARE(LanesText(layout), QString("1:0/2 2:1/2 3:0/2 4:1/2"));
    // Each call moves a box to the end of the list: index 2 (job 3) gives 1 2 4 3, then index 0
    // (job 1) gives 2 4 3 1.
    layout.BringToFront(2);
    layout.BringToFront(0);
    QCOMPARE(LanesText(layout), QString("2:1/2 4:1/2 3:0/2 1:0/2"));
    // Index 0 is now job 2. Moving it to 9:40 renumbers only the group of jobs 1 and 2, and job 2
    // takes lane 0.
    layout.MoveBox(0, EncodeTime(9, 40));
    QCOMPARE(LanesText(layout), QString("2:0/2 4:1/2 3:0/2 1:1/2"));
    const TLayoutBox& moved = layout.Boxes()[0];
    // Relaying the band the moved box covers, with the same old and new extent, must leave the
    // 14:00 group's lanes as they were.
    layout.RelayBand(moved.Top, moved.Height, moved.Top, moved.Height);
    QCOMPARE(LanesText(layout), QString("2:0/2 4:1/2 3:0/2 1:1/2"));
    // A full Arrange numbers every group afresh in box order, so jobs 4 and 3 swap lanes, which
    // RelayBand above did not do.
    layout.Arrange(OtherDay());
    QCOMPARE(LanesText(layout), QString("2:0/2 4:0/2 3:1/2 1:1/2"));
}

// A new job without a start time is fitted with the others; a box that moves away from a group
// leaves the group's lanes to the ones that stay.
void TestDayLanes::fittingAgainRenewsLanesOfBoxesItMoved() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 plan=1:00"}), OtherDay());
    layout.AddJob(ParseTestJob("2 @8:30 plan=1:00"), OtherDay());
    // Job 2's fixed start overlaps job 1, so the two share a group of two.
    QCOMPARE(LanesText(layout), QString("1:0/2 2:1/2"));
    layout.AddJob(ParseTestJob("3 plan=0:30 w=1"), OtherDay());
    // Adding job 3, also without a start, refits the jobs without a start: job 3 takes 8:00 and
    // job 1 moves to 9:30 after job 2, so no boxes overlap and every lane count drops to one.
    QCOMPARE(PlacesText(layout), QString("1@09:30 2@08:30 3@08:00"));
    QCOMPARE(LanesText(layout), QString("1:0/1 2:0/1 3:0/1"));
    QCOMPARE(CheckLanes(layout), QString());
}

void TestDayLanes::rescalingRenewsLanes() {
    TDayLayout layout = MakeLayout();
    layout.Reload(ParseTestJobs({"1 @10:00 plan=0:30", "2 @10:29 plan=0:31"}), OtherDay());
    // At this scale the two boxes count as apart, though job 2 starts one minute before job 1
    // ends.
    QCOMPARE(LanesText(layout), QString("1:0/1 2:0/1"));
    layout.SetPixelsPerDay(4320);
    // Top counts pixels from midnight: 10:29 is 629 minutes, and at three pixels a minute that is
    // 1887. At this scale the minute of overlap makes the two a group.
    QCOMPARE(layout.Boxes()[1].Top, 1887);
    QCOMPARE(LanesText(layout), QString("1:0/2 2:1/2"));
    QCOMPARE(CheckLanes(layout), QString());
}

static QString RandomJob(QRandomGenerator& random, int id) {
    // Planned time from 15 to 130 minutes in steps of 5.
    const int plan = 15 + 5 * random.bounded(24);
    QString text = QStringLiteral("%1 plan=%2:%3").arg(id).arg(plan / 60).arg(plan % 60, 2, 10, QLatin1Char('0'));
    // About two jobs in three get a start between 6:00 and 21:59; the rest are left for the layout
    // to fit.
    if (random.bounded(3) > 0) {
        const int start = 6 * 60 + random.bounded(16 * 60);
        text += QStringLiteral(" @%1:%2").arg(start / 60).arg(start % 60, 2, 10, QLatin1Char('0'));
    }
    // About one job in four gets a weight of 0, 1 or 2.
    if (random.bounded(4) == 0) text += QStringLiteral(" w=%1").arg(random.bounded(3));
    return text;
}

void TestDayLanes::lanesStayConsistentThroughEdits() {
    // The fixed seed gives the same 200 days on every run, so a failure names a day and edit that
    // can be replayed.
    QRandomGenerator random(20240314);
    for (int day = 0; day < 200; ++day) {
        // Scales cycle from 960 to 2640 pixels a day in steps of 240.
        TDayLayout layout = MakeLayout(960 + 240 * (day % 8));
        QStringList jobs;
        const int count = 5 + random.bounded(40);
        for (int id = 1; id <= count; ++id) jobs << RandomJob(random, id);
        // The moment given to Reload falls on the test day at a random whole hour.
        layout.Reload(ParseTestJobs(jobs), kTestDay + EncodeTime(random.bounded(24), 0));
        QVERIFY2(CheckLanes(layout).isEmpty(), qPrintable(CheckLanes(layout)));
        for (int edit = 0; edit < 30; ++edit) {
            // Each edit picks a box by index, then one of six operations, with rescaling as the
            // default case.
            const int index = random.bounded(layout.Count());
            switch (random.bounded(6)) {
            case 0: layout.MoveBox(index, EncodeTime(6 + random.bounded(16), 5 * random.bounded(12))); break;
            case 1: layout.UpdateJob(index, ParseTestJob(RandomJob(random, layout.Boxes()[index].IDJob))); break;
            // Added jobs take ids from 100 up, so they never repeat the first ids, which run from
            // 1 to at most 44.
            case 2: layout.AddJob(ParseTestJob(RandomJob(random, 100 + edit)), OtherDay()); break;
            case 3: layout.RemoveJob(index, OtherDay()); break;
            case 4: layout.BringToFront(index); break;
            default: layout.SetPixelsPerDay(960 + 240 * random.bounded(8)); break;
            }
            const QString fault = CheckLanes(layout);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("day %1 edit %2: %3").arg(day).arg(edit).arg(fault)));
        }
    }
}

QTEST_GUILESS_MAIN(TestDayLanes)
#include "tst_daylanes.moc"
