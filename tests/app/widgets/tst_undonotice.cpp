/*
 * Drives the main window's undo of a deletion end to end on a test base. Jobs are saved for today
 * and the job list view is opened. A job is deleted with the Delete key after a queued Yes answer,
 * and the status bar notice and the undo action are checked before and after undoing by button,
 * Ctrl+Z or the Правка menu. Other cases cover an undo the base refuses because a referenced task
 * has since been deleted, and a deleted event of today coming back into the status bar's count.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListJobs.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/Clock.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// The main window's way back from a deletion: the status bar's "Отменить" and Ctrl+Z.
class TestUndoNotice : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void deletedJobComesBackInTheList_data();
    void deletedJobComesBackInTheList();
    void aRefusedUndoSaysWhy();
    void todaysEventCountsAgain();
};

namespace {

// Saves a title-only job dated today and returns what SaveJob gives back, which the tests use as
// the job's id.
int AddJob(TdmMain& data, const QString& title) {
    TJob job(data);
    job.PlanJob = title;
    job.JobDate = TClock::Today();
    return data.SaveJob(job);
}

}  // namespace

// Every test runs on 9 December 2026 at 11:30, so jobs dated today and the event on day 9 of month
// 12 fall on the clock's today. The change event handling is installed before any window is built.
void TestUndoNotice::init() {
    TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30));
    TChangeEvent::Install();
}

void TestUndoNotice::deletedJobComesBackInTheList_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the status bar's Отменить") << "notice";
    QTest::newRow("Ctrl+Z") << "key";
    QTest::newRow("Правка › Отменить удаление") << "menu";
}

void TestUndoNotice::deletedJobComesBackInTheList() {
    QFETCH(QString, how);
    TTestHome home;
    TdmMain& data = home.Data();
    const int report = AddJob(data, QStringLiteral("Отчёт"));
    AddJob(data, QStringLiteral("Звонок"));
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    // View 4 is taken to be the job list, as the cast to TFrameListJobs below checks.
    window.SetMainView(4);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* jobs = qobject_cast<TFrameListJobs*>(window.MainFrame());
    QVERIFY(jobs);
    TFrameListJob* list = jobs->CurrentList();
    auto* notice = window.findChild<QWidget*>(QStringLiteral("UndoDeletionNotice"));
    QVERIFY(notice);
    // Before any deletion the notice is hidden and the undo action disabled.
    QVERIFY(!notice->isVisible());
    QVERIFY(!window.ActionUndoDelete->isEnabled());
    QCOMPARE(list->RowCount(), 2);

    QWidget* grid = list->GetGrid();
    grid->setFocus();
    // Selects the report job by id, so the Delete key acts on it and not on the other job.
    list->LocateId(report);
    QCOMPARE(list->GetCurrentId(), report);
    // Queues Yes as the answer to the confirmation the Delete key raises.
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(list->RowCount(), 1);
    // QTRY_VERIFY waits, since the notice may only show once the event loop has run.
    QTRY_VERIFY(notice->isVisible());
    auto* text = notice->findChild<QLabel*>();
    auto* button = notice->findChild<QToolButton*>();
    QCOMPARE(text->text(), QStringLiteral("Удалено: дело «Отчёт» —"));
    QCOMPARE(button->text(), QStringLiteral("Отменить"));
    QVERIFY(button->isVisible());
    QVERIFY(window.ActionUndoDelete->isEnabled());

    // Each row undoes by one route, and all three must restore the job with the same visible
    // effects.
    if (how == "notice") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "key") {
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    } else {
        QMenu* edit = nullptr;
        for (QAction* entry : window.menuBar()->actions())
            if (entry->text() == QStringLiteral("Правка")) edit = entry->menu();
        QVERIFY(edit);
        // The undo action must also sit in the Правка menu, not only exist on the window.
        QVERIFY(edit->actions().contains(window.ActionUndoDelete));
        window.ActionUndoDelete->trigger();
    }
    // Two rows again, and the restored job is found under its old id, so the undo brings back the
    // same record.
    QCOMPARE(list->RowCount(), 2);
    list->LocateId(report);
    QCOMPARE(list->GetCurrentId(), report);
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(text->text(), QStringLiteral("Восстановлено: дело «Отчёт»"));
    QVERIFY(!button->isVisible());
    // After the undo the notice changes its text, hides its button and the action is disabled.
    QVERIFY(!window.ActionUndoDelete->isEnabled());
    // Nothing further to undo: the key does nothing.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->RowCount(), 2);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestUndoNotice::aRefusedUndoSaysWhy() {
    TTestHome home;
    TdmMain& data = home.Data();
    // A task is inserted directly so the job can refer to it through FIDTask; its id comes from
    // LastInsertId.
    data.ExecSQL(QStringLiteral("insert into Task (NameTask) values ('Бюджет')"));
    const int task = static_cast<int>(data.LastInsertId());
    TJob job(data);
    job.PlanJob = QStringLiteral("Смета");
    job.JobDate = TClock::Today();
    job.FIDTask = task;
    QVERIFY(data.SaveJob(job) > 0);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.SetMainView(4);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* jobs = qobject_cast<TFrameListJobs*>(window.MainFrame());
    QWidget* grid = jobs->CurrentList()->GetGrid();
    grid->setFocus();
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTRY_VERIFY(window.ActionUndoDelete->isEnabled());
    // Another program deletes the job's task meanwhile.
    data.ExecSQL(QStringLiteral("delete from Task"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(home.Prompt.Errors,
             QStringList{
                 QStringLiteral("Отменить удаление нельзя: с тех пор удалено то, на что ссылается "
                                "восстанавливаемая запись (задача №%1).")
                     .arg(task)});
    // After the refusal the job stays deleted and the notice is hidden.
    QCOMPARE(jobs->CurrentList()->RowCount(), 0);
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("UndoDeletionNotice"))->isVisible());
}

void TestUndoNotice::todaysEventCountsAgain() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(
        QStringLiteral("insert into Events (NameEvent, DayEvent, MonthEvent, TypeofEvent) values "
                       "('Юбилей', 9, 12, 1)"));
    const int event = static_cast<int>(data.LastInsertId());
    TFormMain window(data, CreateMainView);
    // Replaced by a no-op, so no events window is shown while the test runs.
    window.ShowEventsWindow = [](int) {};
    window.show();
    window.OpenBase(false);
    // Panel 2 shows the event counts; the event on 9 December matches the fixed today and gives
    // 1/0.
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("1/0"));
    QVERIFY(data.DeleteEvent(event));
    // The refresh is called by hand, because the delete goes to the data module directly and not
    // through the window.
    window.RefreshEventCounts();
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("0/0"));
    QTRY_VERIFY(window.ActionUndoDelete->isEnabled());
    window.ActionUndoDelete->trigger();
    // The undo alone must bring the count back, with no explicit refresh.
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("1/0"));
}

QTEST_MAIN(TestUndoNotice)
#include "tst_undonotice.moc"
