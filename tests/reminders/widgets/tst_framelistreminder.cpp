/*
 * Tests the reminder list window. Each test gets a fresh TTestHome with the clock fixed at kNow
 * and stores free reminders or jobs with reminders through small helpers. OpenList then shows the
 * list and keeps it in FWindow. Shown reads the grid back as display texts, one column at a time.
 * Edit and delete tests drive the grid with key clicks and answer the editor and confirmation
 * through FHome->Prompt hooks, so no real dialog blocks the run. Shown needs OpenList to have run
 * in the same test, and cleanup removes the window before the home whose data it shows.
 */
#include <QTreeView>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FrameListReminder.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/ReminderRows.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Monday, 10 March 2025, 09:00.
const TDateTime kNow = EncodeDate(2025, 3, 10) + EncodeTime(9, 0);

}  // namespace

class TestFrameListReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so every window the tests open is created after
    // TChangeEvent::Install.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void bothKindsAreListedByMomentWithTheirTexts();
    void theCaptionFollowsTheMode();
    void theListFollowsChanges_data();
    void theListFollowsChanges();
    void editOpensTheReminderOrItsJob_data();
    void editOpensTheReminderOrItsJob();
    void deleteAsksFirstAndStopsTheReminder_data();
    void deleteAsksFirstAndStopsTheReminder();
    void theMenuCommandShowsTheListModally();

private:
    // Valid only between init and cleanup, since FHome is rebuilt in init and reset in cleanup.
    TdmMain& Data() { return FHome->Data(); }
    int AddFree(const QString& text, TDateTime moment);
    int AddJob(const QString& text, int remindFor);
    int ReminderOf(int jobId) { return ReminderOfJob(Data(), jobId); }
    TFrameListReminder* OpenList();
    QStringList Shown(const QString& field) const;

    // Recreated in init for each test function and each data row.
    std::unique_ptr<TTestHome> FHome;
    // A QPointer, so it reads as null once the window is destroyed; cleanup's delete is then a
    // delete of nullptr and does nothing.
    QPointer<TFormBaseList> FWindow;
};

void TestFrameListReminder::init() {
    FHome = std::make_unique<TTestHome>();
    TClock::SetNow(kNow);
    // Called for effect only, after TClock::SetNow, so the home's data is first reached with the
    // clock already at kNow.
    Data();
}

void TestFrameListReminder::cleanup() {
    // The window goes first because it shows data owned by FHome; reversing the two lines would
    // leave the list briefly pointing at a destroyed home.
    delete FWindow.data();
    FHome.reset();
}

int TestFrameListReminder::AddFree(const QString& text, TDateTime moment) {
    return AddFreeReminder(Data(), text, moment);
}

// A job of today at 10:00 with a lead-time choice, so its reminder falls within today.
int TestFrameListReminder::AddJob(const QString& text, int remindFor) {
    // With lead-time choice 4 ("1 час"), a 10:00 job gets a reminder at 09:00, which is exactly
    // kNow, so it sorts before anything later today or tomorrow.
    return AddJobWithReminder(Data(), text, TClock::Today(), EncodeTime(10, 0), remindFor);
}

TFrameListReminder* TestFrameListReminder::OpenList() {
    // No parent is given; the third argument receives the created window, which later calls reach
    // through FWindow.
    ShowListWindow(FrameFactory<TFrameListReminder>(Data()), nullptr, &FWindow);
    // Only a warning, so a slow window system does not by itself fail the test; the later
    // comparisons decide.
    if (!QTest::qWaitForWindowExposed(FWindow.data())) qWarning("list not shown");
    // The cast relies on the frame having been made by FrameFactory<TFrameListReminder>.
    return static_cast<TFrameListReminder*>(FWindow->Frame());
}

QStringList TestFrameListReminder::Shown(const QString& field) const {
    const TGrid* grid = static_cast<TFrameListReminder*>(FWindow->Frame())->Grid();
    // The column is looked up by field name, so the texts follow the field wherever the grid
    // places it.
    const int column = grid->Rows().ColumnIndex(field);
    QStringList texts;
    // Rows are read in grid order, so the lists compared below also check the sort order.
    for (int row = 0; row < grid->RowCount(); ++row) texts << grid->Rows().DisplayText(row, column);
    return texts;
}

void TestFrameListReminder::bothKindsAreListedByMomentWithTheirTexts() {
    AddFree("Позвонить", EncodeDate(2025, 3, 11) + EncodeTime(14, 5));
    // The job's reminder is at 09:00 on 10 March, ahead of the free one at 14:05 on 11 March,
    // which is why it comes first in both lists below.
    AddJob("Совещание", 4);  // "1 час" before 10:00
    // A reminder whose text says nothing of its job: the job's text is shown.
    Data().ExecSQL("update Reminder set TextReminder='старый текст' where FIDJob is not null");
    OpenList();
    QCOMPARE(FWindow->windowTitle(), QString("Список напоминаний"));
    // In the list as opened here, the bottom panel stays hidden.
    QVERIFY(!FWindow->PanelBottom()->isVisible());
    // Moments show as dd/MM/yy HH:mm, in ascending order.
    QCOMPARE(Shown("DateTimeReminder"), (QStringList{"10/03/25 09:00", "11/03/25 14:05"}));
    // The job's row shows the job's PlanJob, "Совещание", not the stored "старый текст".
    QCOMPARE(Shown("CalcTextRemind"), (QStringList{"Совещание", "Позвонить"}));
    const TGrid* grid = static_cast<TFrameListReminder*>(FWindow->Frame())->Grid();
    QCOMPARE(grid->Columns()[0].Title, QString("Время"));
    QCOMPARE(grid->Columns()[1].Title, QString("Напоминание"));
}

void TestFrameListReminder::theCaptionFollowsTheMode() {
    // Built on the stack and never shown, so the caption is seen to follow SetListMode alone, with
    // no ShowListWindow call.
    TFormBaseList window(FrameFactory<TFrameListReminder>(Data()));
    window.SetListMode(TCustomFrameList::lmChoose);
    QCOMPARE(window.windowTitle(), QString("Выбор напоминания"));
    window.SetListMode(TCustomFrameList::lmBrowse);
    QCOMPARE(window.windowTitle(), QString("Список напоминаний"));
}

void TestFrameListReminder::theListFollowsChanges_data() {
    QTest::addColumn<int>("message");
    // Both messages must make the list reread its rows; the rows name each case in the test log.
    QTest::newRow("reminder changed") << int(WM_REMINDER_CHANGED);
    QTest::newRow("job changed") << int(WM_JOB_CHANGED);
}

void TestFrameListReminder::theListFollowsChanges() {
    QFETCH(int, message);
    const int jobId = AddJob("Совещание", 4);
    OpenList();
    QCOMPARE(Shown("CalcTextRemind"), QStringList{"Совещание"});
    // Changed behind the list's back, then announced.
    Data().ExecSQL("update Job set PlanJob='Планёрка' where IDJob=?", {jobId});
    // kNow + 1 is one day later, 11 March 09:00, so the new free reminder sorts after the job's
    // 09:00 reminder of today.
    Data().ExecSQL("insert into Reminder (DateTimeReminder, TextReminder) values (?, 'Позвонить')",
                   {kNow + 1});
    // The job id goes as the first message parameter. Until this broadcast the list knows nothing
    // of the SQL changes above.
    BroadcastToForms(message, jobId, 0);
    // After the message the job row shows the job's new text and the inserted reminder appears,
    // both read fresh from the base.
    QCOMPARE(Shown("CalcTextRemind"), (QStringList{"Планёрка", "Позвонить"}));
}

void TestFrameListReminder::editOpensTheReminderOrItsJob_data() {
    QTest::addColumn<bool>("ofJob");
    QTest::addColumn<int>("key");
    QTest::newRow("free, F2") << false << int(Qt::Key_F2);
    QTest::newRow("free, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("job, F2") << true << int(Qt::Key_F2);
    QTest::newRow("job, Enter") << true << int(Qt::Key_Return);
}

void TestFrameListReminder::editOpensTheReminderOrItsJob() {
    QFETCH(bool, ofJob);
    QFETCH(int, key);
    const int jobId = AddJob("Совещание", 4);
    const int free = AddFree("Позвонить", kNow + 1);
    TFrameListReminder* frame = OpenList();
    // For a job row the list is positioned by the reminder's id, not the job's; ReminderOf maps
    // one to the other.
    frame->LocateId(ofJob ? ReminderOf(jobId) : free);
    QString opened;
    int openedId = 0;
    // The hook stands in for the editor dialog: it records what kind of object the list handed
    // over and its ID, then returns false.
    FHome->Prompt.Editor = [&](TCustomObject& record) {
        opened = dynamic_cast<TJob*>(&record)              ? "job"
                 : dynamic_cast<TReminderObject*>(&record) ? "reminder"
                                                           : "other";
        openedId = record.ID;
        return false;
    };
    frame->GetGrid()->setFocus();
    QTest::keyClick(frame->GetGrid(), Qt::Key(key));
    QCOMPARE(opened, QString(ofJob ? "job" : "reminder"));
    // A job's reminder opens the job itself with the job's ID; a free reminder opens the reminder
    // with its own ID.
    QCOMPARE(openedId, ofJob ? jobId : free);
    // Insert starts a new free reminder.
    opened.clear();
    QTest::keyClick(frame->GetGrid(), Qt::Key_Insert);
    QCOMPARE(opened, QString("reminder"));
    // A new reminder reaches the editor before it is stored, hence ID 0.
    QCOMPARE(openedId, 0);
}

void TestFrameListReminder::deleteAsksFirstAndStopsTheReminder_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFrameListReminder::deleteAsksFirstAndStopsTheReminder() {
    QFETCH(bool, confirmed);
    const int jobId = AddJob("Совещание", 4);
    // Taken before the delete, because afterwards the job no longer has a reminder to look up.
    const int reminder = ReminderOf(jobId);
    AddFree("Позвонить", kNow + 1);
    // Fills the due list. Only the job's 09:00 reminder is due at kNow; the free one is a day
    // later. So the list holds one entry, which the last comparison expects to vanish only on a
    // confirmed delete.
    Data().LoadDueReminders();
    TFrameListReminder* frame = OpenList();
    frame->LocateId(reminder);
    // One queued answer for the single confirmation the delete asks.
    FHome->Prompt.Answers = {confirmed ? TMsgButton::Yes : TMsgButton::No};
    frame->GetGrid()->setFocus();
    QTest::keyClick(frame->GetGrid(), Qt::Key_Delete);
    QCOMPARE(FHome->Prompt.Questions,
             QStringList{"Вы действительно хотите удалить текущую запись?"});
    // The question is asked with No as the default button.
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    // A declined delete leaves the list as it was; a confirmed one removes only the job's row.
    QCOMPARE(Shown("CalcTextRemind"),
             confirmed ? QStringList{"Позвонить"} : (QStringList{"Совещание", "Позвонить"}));
    QCOMPARE(
        Data().SelectValue("select count(*) from Reminder where idReminder=?", {reminder}).toInt(),
        confirmed ? 0 : 1);
    // Deleting a job's reminder also clears the job's RemindFor, so the job no longer asks for
    // one.
    QCOMPARE(Data().SelectValue("select RemindFor from Job where IDJob=?", {jobId}).isNull(),
             confirmed);
    QCOMPARE(Data().Reminders().size(), confirmed ? 0 : 1);
}

void TestFrameListReminder::theMenuCommandShowsTheListModally() {
    AddFree("Позвонить", kNow);
    QString caption;
    int rows = -1;
    // The callback reads the window while the modal list is up; the values are checked only after
    // ShowReminderList has returned.
    WhenModal<TFormBaseList>([&](TFormBaseList& window) {
        caption = window.windowTitle();
        rows = static_cast<TFrameListReminder*>(window.Frame())->Grid()->RowCount();
    });
    ShowReminderList(Data(), nullptr);
    QCOMPARE(caption, QString("Список напоминаний"));
    // One row: the single free reminder stored at kNow.
    QCOMPARE(rows, 1);
}

QTEST_MAIN(TestFrameListReminder)
#include "tst_framelistreminder.moc"
