/*
 * Drives TDayColumn as a widget through TColumnTestHome: change messages broadcast or passed to
 * JobChanged, menu commands that open the real job editor, which WhenModal callbacks fill in and
 * close, Ctrl+wheel zoom, the minute tick and date changes under a set clock. Box positions are
 * read at one pixel a minute, so 9:00 is 540, and checked against the layout's lanes and
 * TLaneGeometry. Each test builds its own fixture, and the tests that install editor hooks clear
 * them again before the fixture goes away.
 */
#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "ColumnTestHome.h"
#include "calendar/LaneGeometry.h"
#include "calendar/widgets/DayColumnActions.h"
#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/JobDialogs.h"
#include "ui/widgets/JobEditorHooks.h"
#include "editors/widgets/JobEditorTesting.h"
#include "repeat/widgets/FormPeriodicity.h"

namespace {

// The real job editor behind the column's commands.
void InstallEditor(TColumnTestHome& test) {
    // The dialog hook captures the fixture by reference, so the tests clear it with
    // TJobEditorHooks::Install({}) while the fixture is still alive.
    InstallJobEditor(test.data, test.home.Prompt.Editor);
    TJobEditorHooks hooks;
    hooks.NewJobDialog = [&test](QWidget* owner, int mode, int baseJobId, TDateTime date, int taskId) {
        return NewJobDialog(test.data, owner, mode, baseJobId, date, taskId);
    };
    TJobEditorHooks::Install(hooks);
}

void TypeStartAndPlan(TFormEditJob& form, const QString& start, const QString& plan) {
    // Each field is focused and its text selected first, so the typed digits replace the shown
    // value instead of adding to it.
    form.dtpTimePlanStart->setFocus();
    form.dtpTimePlanStart->selectAll();
    QTest::keyClicks(form.dtpTimePlanStart, start);
    form.DateTimePickerTimePlan->setFocus();
    form.DateTimePickerTimePlan->selectAll();
    QTest::keyClicks(form.DateTimePickerTimePlan, plan);
}

}  // namespace

class TestDayColumn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void announcedJobAppearsInItsLane_data();
    void announcedJobAppearsInItsLane();
    void jobCreatedFromMenuLandsInItsLane();
    void newJobSavedTwiceStandsOnce_data();
    void newJobSavedTwiceStandsOnce();
    void changeKinds_data();
    void changeKinds();
    void ctrlWheelZoomsWithinLimits_data();
    void ctrlWheelZoomsWithinLimits();
    void minuteTickFollowsTheClock_data();
    void minuteTickFollowsTheClock();
    void showingADateScrolls_data();
    void showingADateScrolls();
    void menuCaptions();
};

// lanes is "lane/laneCount" of the new job's box in the layout.
void TestDayColumn::announcedJobAppearsInItsLane_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("created");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("lanes");

    // An hour-long box is 58 high, two pixels under its 60 minutes, as in every row.
    QTest::newRow("alone at its start") << QStringList{} << "9 @9:00 plan=1:00" << 540 << 58 << "0/1";
    QTest::newRow("beside an overlapping job")
        << QStringList{"1 @9:00 plan=1:00"} << "9 @9:30 plan=1:00" << 570 << 58 << "1/2";
    // Touching at 11:00 is no overlap, so both keep the single lane.
    QTest::newRow("touching jobs keep the full width")
        << QStringList{"1 @10:00 plan=1:00"} << "9 @11:00 plan=1:00" << 660 << 58 << "0/1";
    // The untimed job is fitted after the timed one ends at 9:00.
    QTest::newRow("untimed fitted after a timed job")
        << QStringList{"1 @8:00 plan=1:00"} << "9 plan=0:30" << 540 << 28 << "0/1";
    // Height follows the 1:30 spent, not the 0:30 plan: 90 less 2.
    QTest::newRow("spent time longer than planned")
        << QStringList{} << "9 @14:00 plan=0:30 fact=1:30" << 840 << 88 << "0/1";
}

void TestDayColumn::announcedJobAppearsInItsLane() {
    QFETCH(QStringList, before);
    QFETCH(QString, created);
    TColumnTestHome test;
    for (const QString& text : before) test.StoreJob(text);
    // The column is loaded before the new job is stored, so its box can only come from handling
    // the broadcast.
    test.Column().Reload();

    const int id = test.StoreJob(created);
    BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_CREATED);

    TJobBox* box = test.Column().BoxOfJob(id);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QFETCH(int, top);
    QCOMPARE(box->y(), top);
    QFETCH(int, height);
    QCOMPARE(box->height(), height);
    const TLayoutBox& place = test.Column().Layout().Boxes()[test.Column().Layout().IndexOf(id)];
    QFETCH(QString, lanes);
    QCOMPARE(QStringLiteral("%1/%2").arg(place.Lane).arg(place.LaneCount), lanes);
    // Ruler width 0 matches the compact columns of the fixture.
    const TLaneGeometry lane = TLaneGeometry::Of(300, 0, place.Lane, place.LaneCount);
    QCOMPARE(box->x(), lane.Left);
    QCOMPARE(box->width(), lane.Width);
}

void TestDayColumn::jobCreatedFromMenuLandsInItsLane() {
    TColumnTestHome test;
    const int first = test.StoreJob("1 @9:00 plan=1:00");
    test.Column().Reload();
    InstallEditor(test);

    TDateTime shownDate = 0;
    // The editor runs modally, so the callback that fills it in and presses OK is set up before
    // the menu action that opens it.
    WhenModal<TFormEditJob>([&](TFormEditJob& form) {
        shownDate = form.DBdtpDateJob->Value();
        QTest::keyClicks(form.EditPlanJob, QStringLiteral("Planning meeting"));
        TypeStartAndPlan(form, QStringLiteral("0930"), QStringLiteral("0100"));
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // The first frame-menu action is the new-job command; its caption is checked before it is
    // triggered.
    QAction* newJob = test.Column().Commands().FrameMenu()->actions().value(0);
    QCOMPARE(newJob->text(), QStringLiteral("Новое дело"));
    newJob->trigger();
    TJobEditorHooks::Install({});

    // The editor opens on the column's date.
    QCOMPARE(shownDate, kTestDay);
    // The newest id is the job the dialog just saved.
    const int id = test.data.SelectValue("select max(IDJob) from Job").toInt();
    QVERIFY(id != first);
    QCOMPARE(test.Stored(id).PlanJob, QStringLiteral("Planning meeting"));
    TJobBox* box = test.Column().BoxOfJob(id);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // 9:30 is pixel 570, overlapping the 9:00 job, so the new box takes lane 1 of 2 while the
    // first keeps lane 0.
    QCOMPARE(box->y(), 570);
    QCOMPARE(box->height(), 58);
    const TDayLayout& layout = test.Column().Layout();
    QCOMPARE(layout.Boxes()[layout.IndexOf(id)].Lane, 1);
    QCOMPARE(layout.Boxes()[layout.IndexOf(first)].Lane, 0);
    const TLaneGeometry lane = TLaneGeometry::Of(300, 0, 1, 2);
    QCOMPARE(box->x(), lane.Left);
    QCOMPARE(box->width(), lane.Width);
}

void TestDayColumn::newJobSavedTwiceStandsOnce_data() {
    QTest::addColumn<bool>("repeating");
    QTest::newRow("saved, changed, saved again") << false;
    QTest::newRow("a new repeating job") << true;
}

// In the first row the job is saved, edited and closed with OK, so it is stored twice; in the
// second a daily rule is set through the repeat button before OK. Either way the column must end
// with exactly one box for it.
void TestDayColumn::newJobSavedTwiceStandsOnce() {
    QFETCH(bool, repeating);
    TColumnTestHome test;
    test.data.SetConfigNumber(QStringLiteral("datesequence"), kTestDay + 2);
    InstallEditor(test);
    WhenModal<TFormEditJob>([&](TFormEditJob& form) {
        QTest::keyClicks(form.EditPlanJob, QStringLiteral("Standup"));
        TypeStartAndPlan(form, QStringLiteral("1000"), QStringLiteral("0100"));
        if (repeating) {
            // The periodicity dialog is modal too, so its answer is set up before the repeat
            // button is clicked.
            WhenModal<TFormPeriodicity>([](TFormPeriodicity& rule) {
                QTest::mouseClick(rule.KindButton(pkDaily), Qt::LeftButton);
                QTest::mouseClick(rule.ButtonOk, Qt::LeftButton);
            });
            form.EditPlanJob->setFocus();
            // The repeat button sits on the additional tab, which is shown first.
            form.PageControl->setCurrentWidget(form.TabSheetAdd);
            QTest::mouseClick(form.BitBtnRepeat, Qt::LeftButton);
        } else {
            QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
            QTest::keyClicks(form.EditPlanJob, QStringLiteral(" call"));
        }
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    test.Column().Commands().FrameMenu()->actions().value(0)->trigger();
    TJobEditorHooks::Install({});

    // Only the new job is dated kTestDay, so this finds its id.
    const int id = test.data.SelectValue("select IDJob from Job where JobDate=?", {kTestDay}).toInt();
    QVERIFY(id > 0);
    int boxes = 0;
    for (int i = 0; i < test.Column().BoxCount(); ++i) boxes += test.Column().Box(i)->JobId() == id ? 1 : 0;
    QCOMPARE(boxes, 1);
    QCOMPARE(test.Column().BoxCount(), 1);
}

// kind is the change code given to JobChanged, dealtWith its expected answer, and change the edit
// made to the stored job first.
void TestDayColumn::changeKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("change");  // what happens to the stored job first
    QTest::addColumn<bool>("dealtWith");
    QTest::addColumn<int>("top");  // -1: the box is gone

    QTest::newRow("changed time moves the box") << int(CHANGE_SAVED) << "time" << true << 720;
    // A change from inside a box is acknowledged but ignored: the box stays at 9:00 although the
    // stored start is now 12:00.
    QTest::newRow("changed in a box is left alone") << int(CHANGE_IN_BOX) << "time" << true << 540;
    // A job moved off the column's date loses its box and the column answers false, so TColumnHost
    // would offer the change to the next column.
    QTest::newRow("moved to another date leaves") << int(CHANGE_SAVED) << "date" << false << -1;
    QTest::newRow("deleted leaves") << int(CHANGE_DELETED) << "delete" << true << -1;
}

void TestDayColumn::changeKinds() {
    QFETCH(int, kind);
    QFETCH(QString, change);
    TColumnTestHome test;
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    const int other = test.StoreJob("2 plan=1:00");
    test.Column().Reload();
    // The untimed job fills 8:00 before the timed one at 9:00.
    QCOMPARE(test.Column().BoxOfJob(other)->y(), 480);

    TJob job = test.Stored(id);
    if (change == QLatin1String("time")) job.TimePlanStart = EncodeTime(12, 0);
    if (change == QLatin1String("date")) job.JobDate = kTestDay + 1;
    if (change == QLatin1String("delete")) test.data.DeleteJob(job);
    else job.Save();

    QFETCH(bool, dealtWith);
    QCOMPARE(test.Column().JobChanged(id, kind), dealtWith);
    // Runs pending events before the box is looked up, so any update the column queued has taken
    // effect.
    QCoreApplication::processEvents();
    QFETCH(int, top);
    TJobBox* box = test.Column().BoxOfJob(id);
    QCOMPARE(box ? box->y() : -1, top);
    // The other job's box stays in every row.
    QCOMPARE(test.Column().BoxCount(), top < 0 ? 1 : 2);
}

void TestDayColumn::ctrlWheelZoomsWithinLimits_data() {
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");

    // A negative delta, towards the user, adds an hour; the limits are 4 and 23.
    QTest::newRow("towards the user shows more hours") << 8 << -120 << 9;
    QTest::newRow("away from the user shows fewer") << 8 << 120 << 7;
    QTest::newRow("no more than 23") << 23 << -120 << 23;
    QTest::newRow("no fewer than 4") << 4 << 120 << 4;
}

void TestDayColumn::ctrlWheelZoomsWithinLimits() {
    TColumnTestHome test;
    TDayColumn& column = test.Column();
    column.SetCompact(false);
    QFETCH(int, hours);
    column.SetHoursVisible(hours);
    const QPoint at(150, 100);
    QFETCH(int, delta);
    QWheelEvent wheel(at, column.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&column, &wheel);
    QFETCH(int, expected);
    QCOMPARE(column.HoursVisible(), expected);
    // The stored scale setting stays 8 in every row, so zooming a column does not write it.
    QCOMPARE(test.data.Settings().ScaleCalendarInHour, 8);
}

void TestDayColumn::minuteTickFollowsTheClock_data() {
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("top");

    // At 9:00 the untimed job stood at 540; a tick at 10:03 changes nothing, while at 10:05 the
    // job moves to the new free-time start, pixel 605.
    QTest::newRow("between five-minute marks nothing moves") << "10:03" << 540;
    QTest::newRow("on a five-minute mark untimed jobs follow") << "10:05" << 605;
}

void TestDayColumn::minuteTickFollowsTheClock() {
    QFETCH(QString, now);
    QFETCH(int, top);
    TColumnTestHome test;
    // Today at 9:00 replaces the fixture's other-date clock, so free time starts at the clock.
    TClock::SetNow(kTestDay + EncodeTime(9, 0));
    const int untimed = test.StoreJob("1 plan=1:00");
    const int timed = test.StoreJob("2 @7:00 plan=0:30 fact=0:20");
    test.Column().Reload();
    QCOMPARE(test.Column().BoxOfJob(untimed)->y(), 540);

    TClock::SetNow(kTestDay + ParseTestTime(now));
    test.Column().MinuteTick();
    QCOMPARE(test.Column().BoxOfJob(untimed)->y(), top);
    // The timed job stays at its 7:00 start whatever the clock.
    QCOMPARE(test.Column().BoxOfJob(timed)->y(), 420);
}

void TestDayColumn::showingADateScrolls_data() {
    QTest::addColumn<int>("nowMinute");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("position");
    // position is the scroll offset in pixels: today an hour before now but never above 0, and on
    // another day five minutes above the earliest box at 9:00.
    QTest::newRow("today: an hour before now") << 10 * 60 << 0 << 9 * 60;
    QTest::newRow("today just after midnight: the top") << 38 << 0 << 0;
    QTest::newRow("another day: just above the earliest box") << 38 << 1 << 9 * 60 - 5;
}

void TestDayColumn::showingADateScrolls() {
    TColumnTestHome test;
    test.StoreJob("1 @9:00 plan=1:00", kTestDay + 1);
    test.StoreJob("2 @9:00 plan=1:00", kTestDay + 2);
    test.Column().SetCompact(false);
    // Non-compact and 400 high, shorter than the 1440-pixel day, so the column has room to scroll.
    test.Column().resize(300, 400);
    QFETCH(int, nowMinute);
    TClock::SetNow(kTestDay + 1 + nowMinute * kOneMinute);
    QFETCH(int, dayOffset);
    test.Column().SetDate(kTestDay + 1 + dayOffset);
    QTEST(test.Column().ScrollPosition(), "position");
}

void TestDayColumn::menuCaptions() {
    TColumnTestHome test;
    QStringList frame;
    for (QAction* action : test.Column().Commands().FrameMenu()->actions()) frame << action->text();
    QCOMPARE(frame, (QStringList{"Новое дело", "Новое дело из нераспределенного времени", "Расположить дела", "Обновить"}));
    QStringList job;
    for (QAction* action : test.Column().Commands().JobMenu()->actions())
        job << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(job, (QStringList{"Новое дело", "Новое дело из нераспределенного времени", "Изменить дело", "Удалить дело", "-",
                               "Дело перенести", "Запланировать дополнительно", "Разделить", "Потратил...",
                               "Нераспределенное время на дело", "-", "Создать задачу из дела"}));
}

// QTEST_MAIN creates a full application, which the widgets need.
QTEST_MAIN(TestDayColumn)
#include "tst_daycolumn.moc"
