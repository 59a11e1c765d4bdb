/*
 * Checks that the window listing unplaced jobs, opened by clicking the single-day view's label,
 * follows deletions announced to the view. A job from 8:00 lasting 15:59 fills the day up to
 * 23:59, so the two untimed jobs of 1:00 and 2:00 cannot be placed and the label counts two; the
 * job stored on the next day does not count. The list narrows as jobs go, and once nothing is left
 * unplaced the window closes, the small job's box appears and the label empties.
 */
#include <QtTest>

#include <QLabel>

#include "ColumnTestHome.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "editors/widgets/JobEditorTesting.h"
#include "lists/widgets/FormSimpleListJob.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/Grid.h"

class TestFrameSingleDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unplacedJobsWindowFollowsTheColumn();
};

namespace {

// Sorted, so the comparison does not depend on the order of the grid's rows.
QStringList ListedJobs(const TFrameListJob& list) {
    QStringList names;
    for (int row = 0; row < list.RowCount(); ++row)
        names << list.Grid()->Rows().Value(row, QStringLiteral("PlanJob")).toString();
    names.sort();
    return names;
}

}  // namespace

void TestFrameSingleDay::unplacedJobsWindowFollowsTheColumn() {
    TColumnTestHome test(0);
    const int allDay = test.StoreJob("1 @8:00 plan=15:59");
    const int small = test.StoreJob("2 plan=1:00");
    const int large = test.StoreJob("3 plan=2:00");
    test.StoreJob("4 plan=1:00", kTestDay + 1);
    TFrameSingleDay view(test.data, test.window.get());
    view.resize(900, 600);
    view.Init();
    view.GoToDate(kTestDay);
    view.show();
    QCOMPARE(view.LabelUnPlacedJob()->text(), QStringLiteral("Не размещено 2 дела"));

    QString caption;
    QStringList shown, afterOneGone, afterAllPlaced;
    // Each deletion is announced to the view through HandleMessage and the list is read right
    // after, so each captured list is what the open window shows at that moment.
    WhenModal<TFormSimpleListJob>([&](TFormSimpleListJob& window) {
        caption = window.windowTitle();
        shown = ListedJobs(*window.JobList());
        test.data.DeleteJobById(large);
        view.HandleMessage(WM_JOB_CHANGED, large, CHANGE_DELETED);
        afterOneGone = ListedJobs(*window.JobList());
        // Once the long job is gone the small one fits; the list must not fall back to every job.
        test.data.DeleteJobById(allDay);
        view.HandleMessage(WM_JOB_CHANGED, allDay, CHANGE_DELETED);
        afterAllPlaced = ListedJobs(*window.JobList());
    });
    // The click opens the modal window; the action above runs inside its event loop, so the
    // comparisons below come after it has closed.
    QTest::mouseClick(view.LabelUnPlacedJob(), Qt::LeftButton);

    QCOMPARE(caption, QStringLiteral("Список неразмещенных дел"));
    QCOMPARE(shown, (QStringList{"Дело 2 plan=1:00", "Дело 3 plan=2:00"}));
    QCOMPARE(afterOneGone, (QStringList{"Дело 2 plan=1:00"}));
    QCOMPARE(afterAllPlaced, QStringList{});
    // The view has dropped its unplaced-jobs window once the list became empty.
    QVERIFY(!view.UnplacedWindow());
    QVERIFY(view.DayColumn()->BoxOfJob(small)->isVisible());
    QCOMPARE(view.LabelUnPlacedJob()->text(), QString());
}

QTEST_MAIN(TestFrameSingleDay)
#include "tst_framesingleday.moc"
