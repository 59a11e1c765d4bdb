/*
 * Checks, in the day view and in the three-day and week views, that after six kinds of change the
 * boxes of one day column stand exactly where the layout computed from the stored data puts them.
 * The helper rebuilds that layout with TDayContent for the column's date and scale, derives each
 * box's expected rectangle from its lane and the scroll position, and returns one line per
 * mismatch, so a failure lists every wrong box at once. The test stores four jobs, builds the
 * view, scrolls to the evening, compares once before the change and once after it, and then checks
 * where the untimed job "3" has moved to.
 */
#include <QtTest>

#include <QScrollArea>
#include <QScrollBar>

#include "ColumnTestHome.h"
#include "calendar/DayContent.h"
#include "calendar/LaneGeometry.h"
#include "calendar/widgets/FrameMultyDay.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "storage/TimeHelpers.h"

// After every change made in a calendar view the day's boxes stand where the layout of the command
// line (`zaro day`) puts them.
class TestDayRelayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Crosses each of the three views with each of the six changes, giving 18 rows, each carrying
    // the start expected afterwards for the untimed 45-minute job.
    void layoutFollowsEveryChange_data();
    void layoutFollowsEveryChange();
};

namespace {

// What the column shows that differs from the command line's layout of its day, one line each.
QStringList DifferencesFromCore(TdmMain& data, TDayColumn& column) {
    QStringList differences;
    // Built from the stored data at the column's own scale, so it reflects whatever the change has
    // saved, independently of what the column itself did.
    const TDayContent day(data, column.Date(), column.PixelsPerDay());
    const TDayLayout& core = day.Layout();
    // A count mismatch does not end the check: the loop below still names each job whose box is
    // missing.
    if (column.BoxCount() != core.Count())
        differences << QStringLiteral("%1 boxes instead of %2").arg(column.BoxCount()).arg(core.Count());
    const QScrollBar* bar = column.findChild<QScrollBar*>();
    // Lanes are laid out over the width left beside the vertical scroll bar, unless the column is
    // compact or has no bar; with a 300-pixel column and a 15-pixel bar the lanes share 285
    // pixels.
    const int clientWidth = column.width() - (column.Compact() || !bar ? 0 : bar->sizeHint().width());
    for (const TLayoutBox& place : core.Boxes()) {
        const QString name = day.Title(place.IDJob);
        const TJobBox* box = column.BoxOfJob(place.IDJob);
        if (!box) {
            differences << name + QStringLiteral(": no box");
            continue;
        }
        // A placed job must have a visible box and an unplaced one a hidden box; when that is
        // wrong the geometry means nothing, so it is skipped.
        if (box->isHidden() == place.Placed) {
            differences << name + (place.Placed ? QStringLiteral(": hidden") : QStringLiteral(": shown"));
            continue;
        }
        // An unplaced job that is correctly hidden has no geometry to check.
        if (!place.Placed) continue;
        const TLaneGeometry lane = TLaneGeometry::Of(clientWidth, column.RulerWidth(), place.Lane, place.LaneCount);
        // The core layout's Top is measured from midnight; subtracting the scroll position turns
        // it into column coordinates, e.g. a top of 1115 at scroll 1020 is expected at y 95.
        const QRect expected(lane.Left, place.Top - column.ScrollPosition(), lane.Width, place.Height);
        // The message carries the actual rectangle, the job's times, its lane counted from 1, and
        // the expected rectangle, so a failure is readable without a debugger.
        if (box->geometry() != expected)
            differences << QStringLiteral("%1: (%2,%3 %4x%5) instead of %6-%7 in lane %8/%9 (%10,%11 %12x%13)")
                               .arg(name)
                               .arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height())
                               .arg(FormatClock(place.Start), FormatClock(place.End()))
                               .arg(place.Lane + 1).arg(place.LaneCount)
                               .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height());
    }
    return differences;
}

// Rounds to whole pixels at the column's scale: 55 minutes are 55 pixels at 1440 pixels a day and
// 88 at 2304.
int Pixels(const TDayColumn& column, int minutes) { return qRound(minutes * column.PixelsPerDay() / 1440.0); }

}  // namespace

void TestDayRelayout::layoutFollowsEveryChange_data() {
    QTest::addColumn<int>("days");  // 1: the day view; 3, 7: the three-day and week views
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("bankCall");  // where the untimed call stands afterwards

    const std::pair<int, const char*> views[] = {{1, "day"}, {3, "three days"}, {7, "week"}};
    // Expected starts of the untimed call: a drag of the meeting to 19:30 opens 18:20 to 19:30,
    // where it fits; stretching the meeting to 2:00, or spending 2:00 on it, pushes it to 20:35;
    // shortening the work to 9:35 frees 17:35 to 18:35; completing the meeting leaves it at 19:35;
    // deleting the work leaves it at 08:00.
    const std::pair<const char*, const char*> changes[] = {
        {"drag", "18:20"}, {"stretch", "20:35"}, {"edit", "17:35"},
        {"spent", "20:35"}, {"done", "19:35"},    {"delete", "08:00"}};
    // Row names read as "view, change".
    for (const auto& [days, view] : views)
        for (const auto& [change, call] : changes)
            QTest::addRow("%s, %s", view, change) << days << QString::fromLatin1(change) << QString::fromLatin1(call);
}

void TestDayRelayout::layoutFollowsEveryChange() {
    QFETCH(int, days);
    QFETCH(QString, change);
    TColumnTestHome test(0);
    // Work until 18:20, a meeting at 18:35, and two jobs without a start time that are fitted
    // around them: the call after the meeting, the note into the gap before it.
    const int work = test.StoreJob("1 @8:00 plan=10:20");
    // The work ends at 18:20 and the meeting runs from 18:35 to 19:35, so the call starts at 19:35
    // and the 10-minute note fills the 15-minute gap.
    const int meeting = test.StoreJob("2 @18:35 plan=1:00");
    const int call = test.StoreJob("3 plan=0:45");
    test.StoreJob("4 plan=0:10");

    test.window->resize(900, 700);
    std::unique_ptr<TFrameCalendarView> view;
    TFrameSingleDay* single = nullptr;
    TFrameMultyDay* multi = nullptr;
    // The single-day view is sent to the test day; the multi-day view starts a day earlier, so the
    // test day is its second column, index 1 below.
    if (days == 1) {
        single = new TFrameSingleDay(test.data, test.window.get());
        view.reset(single);
        single->resize(900, 700);
        single->Init();
        single->GoToDate(kTestDay);
    } else {
        multi = new TFrameMultyDay(test.data, test.window.get());
        view.reset(multi);
        multi->SetDayCount(days);
        multi->resize(900, 700);
        multi->SetFirstDate(kTestDay - 1);
    }
    view->show();
    test.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.window.get()));
    // Lets pending layout and resize events run before anything is measured.
    QCoreApplication::processEvents();
    TDayColumn* column = single ? single->DayColumn() : multi->Column(1);
    // The evening in sight.
    if (single) column->SetScrollPosition(column->TimeToPixels(EncodeTime(17, 0)));
    else multi->ScrollBox()->verticalScrollBar()->setValue(column->TimeToPixels(EncodeTime(17, 0)));
    // Guards the choice of column: a wrong index would compare a different day.
    QCOMPARE(column->Date(), kTestDay);
    // The layout must already match before any change, so a mismatch afterwards can only come from
    // the change.
    QCOMPARE(DifferencesFromCore(test.data, *column), QStringList{});
    QCOMPARE(FormatClock(column->BoxOfJob(call)->Start()), QStringLiteral("19:35"));

    TJobBox* box = column->BoxOfJob(meeting);
    if (change == QLatin1String("drag")) {
        // "Встреча" from 18:35 to 19:30.
        const QPoint from = box->mapTo(box->window(), box->rect().center());
        // Pressed at the centre and moved in two steps so that the move passes the drag threshold;
        // 18:35 plus 55 minutes is 19:30.
        const QPoint to = from + QPoint(0, Pixels(*column, 55));
        PressBox(box, from);
        MoveBox(box, (from + to) / 2);
        MoveBox(box, to);
        ReleaseBox(box, to);
        QCOMPARE(FormatClock(test.Stored(meeting).TimePlanStart), QStringLiteral("19:30"));
    } else if (change == QLatin1String("stretch")) {
        // The press lands on the drawn bottom edge, the stretch grip; one hour more makes the
        // meeting 2:00 long.
        const QPoint from = box->mapTo(box->window(), QPoint(box->width() / 2, TJobBox::BottomEdgeOf(box->height())));
        const QPoint to = from + QPoint(0, Pixels(*column, 60));
        PressBox(box, from);
        MoveBox(box, to);
        ReleaseBox(box, to);
        QCOMPARE(FormatDuration(test.Stored(meeting).TimePlanExecution), QStringLiteral("02:00"));
    } else if (change == QLatin1String("edit")) {
        // As the editor saves and announces a job.
        TJob job = test.Stored(work);
        job.TimePlanExecution = EncodeTime(9, 35);
        QVERIFY(job.Save() > 0);
        // Same order as the editor: store first, then announce, so the column reloads what is
        // already saved.
        BroadcastToForms(WM_JOB_CHANGED, work, CHANGE_SAVED);
    } else if (change == QLatin1String("spent")) {
        TJob job = test.Stored(meeting);
        // Two hours spent against one planned: the spent time is the longer and the meeting now
        // ends at 20:35.
        job.TimeFactExecution = EncodeTime(2, 0);
        QVERIFY(job.Save() > 0);
        BroadcastToForms(WM_JOB_CHANGED, meeting, CHANGE_SAVED);
    } else if (change == QLatin1String("done")) {
        // The same point the box checks use for the completion mark, just below the start square.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 15));
        QVERIFY(test.Stored(meeting).Completed);
    } else if (change == QLatin1String("delete")) {
        QVERIFY(test.data.DeleteJobById(work));
        // Deletion goes through the data first and is then announced as CHANGE_DELETED.
        BroadcastToForms(WM_JOB_CHANGED, work, CHANGE_DELETED);
    }

    // After the change the column must match the freshly computed layout again.
    QCOMPARE(DifferencesFromCore(test.data, *column), QStringList{});
    QFETCH(QString, bankCall);
    // The untimed call must stand at the start given for this row.
    QCOMPARE(FormatClock(column->BoxOfJob(call)->Start()), bankCall);
}

QTEST_MAIN(TestDayRelayout)
#include "tst_dayrelayout.moc"
