/*
 * Drives the frame that lists a day's other jobs, both as a bare frame and hosted in a browsing
 * list dialog. Each test starts from a fresh test home whose clock reads 10:00 on kDay and whose
 * Job table holds four jobs, of which only two are listed on kDay. The tests check the count,
 * caption and footers, the rereads triggered by change messages, deleting with a confirmation,
 * postponing, recovery after a failed read and creating a task from a job. Prompts are answered
 * from the test home's queue, and cleanup removes the dialog and the broadcast hook before the
 * home goes.
 */
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include "ui/widgets/ChangeEvent.h"
#include "lists/widgets/FormBaseList.h"
#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/FrameListOtherJob.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

namespace {
// TDateTime counts days, so kHour is one hour as a fraction of a day and 10.0 / 1440 is ten
// minutes.
const TDateTime kDay = EncodeDate(2026, 3, 11);
const double kHour = 1.0 / 24;
}  // namespace

class TestFrameListOtherJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listsTheJobsTheColumnDoesNotDraw();
    void deleting_data();
    void deleting();
    void postponingToTomorrowDropsTheRow();
    void aFailedReadIsReadAgain();
    void taskFromJobOnlyForAJobWithoutTask_data();
    void taskFromJobOnlyForAJobWithoutTask();

private:
    // Plan and fact are durations in days. Every job gets importance id 1, which the tests expect
    // to name the single importance row that init inserts.
    void AddJob(const QString& name, TDateTime date, double plan, double fact, bool notShown = false) {
        FHome->Data().ExecSQL("insert into Job (JobDate, PlanJob, TimePlanExecution, TimeFactExecution, "
                              "NotShowInWorkDay, FidImportance) values (?, ?, ?, ?, ?, 1)",
                              {date, name, plan, fact, notShown ? 1 : 0});
    }
    // The frame in a browsing list dialog, the way change messages reach a hosted frame.
    TFrameListOtherJob& OpenDialog() {
        // ShowListWindow fills FDialog through the pointer as well as returning it. The QPointer
        // turns null if the window is destroyed first, and deleting null does nothing, so cleanup
        // can always delete it.
        FDialog = ShowListWindow(FrameFactory<TFrameListOtherJob>(FHome->Data()), nullptr, &FDialog);
        return *static_cast<TFrameListOtherJob*>(FDialog->Frame());
    }

    std::unique_ptr<TTestHome> FHome;
    QPointer<TFormBaseList> FDialog;
};

void TestFrameListOtherJob::init() {
    FHome = std::make_unique<TTestHome>();
    // Two jobs are listed on kDay: a third one has the same date but is marked not shown, and the
    // fourth is dated the next day.
    TClock::SetNow(kDay + 10 * kHour);
    FHome->Data().ExecSQL("insert into Importance (NameImportance, Weight) values ('Высокий', 3)");
    AddJob("Большое", kDay, 2 * kHour, 0);
    AddJob("Звонок", kDay, 10.0 / 1440, 5.0 / 1440);
    AddJob("Скрытое", kDay, 1 * kHour, 0, true);
    AddJob("Завтрашнее", kDay + 1, 0, 0);
    TChangeEvent::Install();
}

void TestFrameListOtherJob::cleanup() {
    delete FDialog;
    SetBroadcastHook(nullptr);
    FHome.reset();
}

void TestFrameListOtherJob::listsTheJobsTheColumnDoesNotDraw() {
    // A bare frame starts on the clock's day, so it lists the two shown kDay jobs.
    TFrameListOtherJob frame(FHome->Data());
    TGrid& grid = *frame.Grid();
    QCOMPARE(frame.RowCount(), 2);
    QCOMPARE(frame.GetCaption(), QString("Выполнить (2)"));
    QCOMPARE(grid.FooterText(grid.Rows().ColumnIndex("PlanJob")), QString("2"));
    QCOMPARE(grid.FooterText(grid.Rows().ColumnIndex("TimePlanExecution")), QString("01:10"));
    QCOMPARE(grid.FooterText(grid.Rows().ColumnIndex("TimeFactExecution")), QString("00:05"));
    // A zero fact time displays as empty text, not as 00:00.
    QCOMPARE(grid.Rows().DisplayText(1, grid.Rows().ColumnIndex("TimeFactExecution")), QString());
    QCOMPARE(grid.Rows().Value(0, "NameImportance").toString(), QString("Высокий"));

    QSignalSpy counts(&frame, &TFrameListOtherJob::RowCountChanged);
    // Only "Завтрашнее" is dated kDay + 1, so one signal carries 1. Its plan is 0, and a duration
    // sum of zero shows "00:00" rather than nothing.
    frame.SetDate(kDay + 1);
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), 1);
    QCOMPARE(grid.FooterText(grid.Rows().ColumnIndex("TimePlanExecution")), QString("00:00"));

    AddJob("Ещё одно", kDay + 1, 0, 0);
    // A task change does not reread the jobs, so the job added behind the frame appears only after
    // the job change message.
    frame.HandleMessage(WM_TASK_CHANGED, 0, 0);
    QCOMPARE(frame.RowCount(), 1);
    frame.HandleMessage(WM_JOB_CHANGED, 0, 0);
    QCOMPARE(frame.RowCount(), 2);
}

void TestFrameListOtherJob::deleting_data() {
    QTest::addColumn<bool>("both");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("left");
    const int yes = int(TMsgButton::Yes), no = int(TMsgButton::No);
    QTest::newRow("one row, yes") << false << yes << "Вы действительно хотите удалить дело: Звонок" << 1;
    QTest::newRow("one row, no") << false << no << "Вы действительно хотите удалить дело: Звонок" << 2;
    QTest::newRow("two rows, yes") << true << yes << "Вы действительно хотите удалить 2 записи?" << 0;
    QTest::newRow("two rows, no") << true << no << "Вы действительно хотите удалить 2 записи?" << 2;
}

void TestFrameListOtherJob::deleting() {
    QFETCH(bool, both);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, left);
    TFrameListOtherJob& frame = OpenDialog();
    QVERIFY(QTest::qWaitForWindowActive(FDialog));
    QTreeView* view = frame.Grid()->View();
    view->setFocus();
    // The answer is queued before the key press because the confirmation takes its reply from this
    // queue.
    if (both) view->selectAll();
    FHome->Prompt.Answers.push_back(TMsgButton(answer));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(FHome->Prompt.Questions, QStringList{question});
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    // The table keeps the hidden kDay job, which is never listed, so it always holds one row more
    // than the list.
    QCOMPARE(FHome->Data().SelectValue("select count(*) from Job where JobDate=?", {kDay}).toInt(), left + 1);
    QCOMPARE(frame.RowCount(), left);
}

void TestFrameListOtherJob::postponingToTomorrowDropsTheRow() {
    TFrameListOtherJob& frame = OpenDialog();
    frame.Grid()->SetCurrentRow(0);
    const int id = frame.GetCurrentId();
    frame.ActionPostPoneToTomorrowExecute();
    // The current job's date moves to the next day, so it leaves kDay's list.
    QCOMPARE(FHome->Data().SelectValue("select JobDate from Job where IDJob=?", {id}).toDouble(), kDay + 1);
    QCOMPARE(frame.RowCount(), 1);
}

void TestFrameListOtherJob::aFailedReadIsReadAgain() {
    TFrameListOtherJob frame(FHome->Data());
    FHome->Data().CloseConnection();
    // The date change throws while the connection is closed.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, frame.SetDate(kDay + 1));
    FHome->Reopen();
    frame.HandleMessage(WM_JOB_CHANGED, 0, 0);
    // One row means tomorrow's only job is listed, so the date set by the failed call was kept and
    // the job message read it again.
    QCOMPARE(frame.RowCount(), 1);
}

void TestFrameListOtherJob::taskFromJobOnlyForAJobWithoutTask_data() {
    QTest::addColumn<bool>("linked");
    QTest::newRow("job without task") << false;
    QTest::newRow("job with a task") << true;
}

void TestFrameListOtherJob::taskFromJobOnlyForAJobWithoutTask() {
    QFETCH(bool, linked);
    TdmMain& data = FHome->Data();
    data.ExecSQL("insert into Task (NameTask) values ('Этап')");
    // Links every job to the new task.
    if (linked) data.ExecSQL("update Job set FIDTask=(select max(IDTask) from Task)");
    TFrameListOtherJob& frame = OpenDialog();
    // The hooks are restored before the comparisons, because a failing QCOMPARE returns at once
    // and would otherwise leave a lambda installed that refers to the local fromJobs.
    const TJobEditorHooks saved = TJobEditorHooks::Installed();
    QList<int> fromJobs;
    TJobEditorHooks::Installed().EditTask = [&](QWidget*, int, int, int jobId) {
        fromJobs << jobId;
        return 0;
    };
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.data()));
    frame.Grid()->SetCurrentRow(0);
    frame.GetGrid()->setFocus();
    QTest::keyClick(frame.GetGrid(), Qt::Key_J, Qt::ControlModifier);
    TJobEditorHooks::Install(saved);
    // For an unlinked job the editor gets the current job's id once. For a linked one it is never
    // called and a message refuses instead.
    QCOMPARE(fromJobs, linked ? QList<int>{} : QList<int>{frame.GetCurrentId()});
    QCOMPARE(FHome->Prompt.Messages,
             linked ? QStringList{"Дело уже связано с задачей, создать еще одну задачу по делу нельзя."} : QStringList{});
}

QTEST_MAIN(TestFrameListOtherJob)
#include "tst_framelistotherjob.moc"
