/*
 * Tests the single job list frame against a fresh database of four jobs. It covers filters, which
 * columns show, sorting by header clicks, deletion with confirmation, keeping the current job
 * across reloads, creating a task from a job, reading again after a failed read, and the
 * completion check box. init seeds importances, a task and the jobs, fixes the clock at 10:00 on
 * kDay and records each broadcast into FBroadcasts. Each test builds its list through List, which
 * sets only the period, and then loads it with LoadJobs. cleanup destroys the list before removing
 * the hooks and the home it was built on.
 */
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QtTest>

#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/FormSimpleListJob.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/Grid.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

namespace {

// Base date of the fixture; job dates and the period bounds in the data rows are day offsets added
// to it.
const TDateTime kDay = EncodeDate(2026, 3, 11);
// One hour as a fraction of a day in TDateTime units, used for plan times and for the clock.
const double kHour = 1.0 / 24;
// Marks "no period bound" in filters_data; filters turns it into a zero date.
const int kNone = -1000;

// One recorded broadcast; the defaulted equality lets QCOMPARE and contains compare recorded
// lists.
struct TBroadcast {
    int Message;
    long long WParam, LParam;
    bool operator==(const TBroadcast&) const = default;
};


}  // namespace

// Registration needed so QTest data columns can hold QList<TBroadcast>.
Q_DECLARE_METATYPE(TBroadcast)

// Four jobs over three days: ids 1..4 on a fresh base.
//   1 "Альфа отчет"  day 0, light, task 1, open
//   2 "Бета звонок"  day 0, heavy, completed
//   3 "Гамма"        day 1, light
//   4 "Дельта"       day 2, heavy, task 1
class TestFrameListJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filters_data();
    void filters();
    void columnsFollowThePeriodAndTaskMode_data();
    void columnsFollowThePeriodAndTaskMode();
    void sortingByTitle_data();
    void sortingByTitle();
    void deleting_data();
    void deleting();
    void reloadKeepsTheCurrentJob();
    void taskFromJob();
    void aFailedReadIsReadAgain();
    void windowShownAgainKeepsItsRow();
    void checkBoxMarksTheJobDone_data();
    void checkBoxMarksTheJobDone();

private:
    // Replaces any earlier list, so each call starts from a new widget without loading; the
    // default period kDay..kDay+2 spans all four jobs.
    TFrameListJob& List(TDateTime from = kDay, TDateTime to = kDay + 2) {
        FList = std::make_unique<TFrameListJob>(FHome->Data());
        FList->resize(900, 400);
        FList->SetPeriod(from);
        FList->SetPeriodEnd(to);
        return *FList;
    }
    // Reads PlanJob row by row in display order, unsorted, so tests can check the order as well as
    // the content.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < FList->RowCount(); ++row)
            names << FList->Grid()->Rows().Value(row, QStringLiteral("PlanJob")).toString();
        return names;
    }

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFrameListJob> FList;
    QList<TBroadcast> FBroadcasts;
};

void TestFrameListJob::init() {
    FHome = std::make_unique<TTestHome>();
    // The clock is fixed before any job is written or listed, at 10:00 on kDay.
    TClock::SetNow(kDay + 10 * kHour);
    TdmMain& data = FHome->Data();
    // Importance 1 'Низкий' has weight 1 and importance 2 'Высокий' weight 3; the heavy jobs refer
    // to id 2.
    data.ExecSQL("insert into Importance (NameImportance, Weight) values ('Низкий', 1), ('Высокий', 3)");
    data.ExecSQL("insert into Task (NameTask) values ('Отчётность')");
    const char* insert = "insert into Job (JobDate, PlanJob, FidImportance, FIDTask, Completed, "
                         "TimePlanExecution) values (?, ?, ?, ?, ?, ?)";
    // Parameters follow the insert's column order: date, text, importance, task, completed, plan
    // time; Альфа is light, on task 1, open, with a one-hour plan.
    data.ExecSQL(insert, {kDay, "Альфа отчет", 1, 1, 0, kHour});
    // An empty QVariant stores a null task; Бета is completed with a half-hour plan.
    data.ExecSQL(insert, {kDay, "Бета звонок", 2, QVariant(), 1, 0.5 * kHour});
    data.ExecSQL(insert, {kDay + 1, "Гамма", 1, QVariant(), 0, 2 * kHour});
    data.ExecSQL(insert, {kDay + 2, "Дельта", 2, 1, 0, kHour});
    FBroadcasts.clear();
    // Keeps every broadcast for later checks instead of delivering it anywhere.
    SetBroadcastHook([this](int message, long long w, long long l) { FBroadcasts << TBroadcast{message, w, l}; });
}

void TestFrameListJob::cleanup() {
    // The list was built on FHome->Data(), so it goes before the home is reset.
    FList.reset();
    SetBroadcastHook(nullptr);
    // Clears the editor hooks that taskFromJob installs.
    TJobEditorHooks::Install({});
    FHome.reset();
}

// completed is 1 for done only, 0 for open only and -1 for any state; from and to are day offsets
// or kNone; task 0 means no task mode.
void TestFrameListJob::filters_data() {
    QTest::addColumn<QString>("jobIds");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("completed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("listed");

    // The ids alone decide: period days 5..6, completed only and "*zz*" would match nothing, yet
    // jobs 1 and 3 appear, and in the list's order rather than the order given.
    QTest::newRow("ids replace every other filter")
        << "3,1" << 0 << 5 << 6 << 1 << "*zz*" << QStringList{"Альфа отчет", "Гамма"};
    QTest::newRow("one day, open only") << "" << 0 << 0 << 0 << 0 << "**" << QStringList{"Альфа отчет"};
    // Both day-0 jobs; Бета, weight 3, comes before Альфа, weight 1.
    QTest::newRow("one day in any state, heaviest first")
        << "" << 0 << 0 << 0 << -1 << "**" << QStringList{"Бета звонок", "Альфа отчет"};
    QTest::newRow("completed only") << "" << 0 << 0 << 2 << 1 << "**" << QStringList{"Бета звонок"};
    QTest::newRow("name pattern ignores case") << "" << 0 << 0 << 2 << -1 << "*ОТЧЕТ*" << QStringList{"Альфа отчет"};
    // With no period bound, the open jobs containing "а" are Альфа, Гамма and Дельта; Бета is
    // excluded as completed.
    QTest::newRow("no period at all") << "" << 0 << kNone << kNone << 0 << "*а*"
                                      << QStringList{"Альфа отчет", "Гамма", "Дельта"};
    // The quote, percent and underscore are matched literally, and no job text contains them, so
    // nothing is listed.
    QTest::newRow("quotes and percent signs are plain text")
        << "" << 0 << 0 << 2 << -1 << "*'%_*" << QStringList{};
    // The period is day 1 only, yet task 1 lists its jobs from days 0 and 2.
    QTest::newRow("task mode ignores the period") << "" << 1 << 1 << 1 << 0 << "**"
                                                  << QStringList{"Альфа отчет", "Дельта"};
}

void TestFrameListJob::filters() {
    QFETCH(QString, jobIds);
    QFETCH(int, task);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, completed);
    QFETCH(QString, name);
    // A zero date stands for an unbounded side of the period.
    TFrameListJob& list = List(from == kNone ? 0 : kDay + from, to == kNone ? 0 : kDay + to);
    list.SetJobIds(jobIds);
    list.SetTaskId(task);
    list.SetCompleted(completed);
    list.SetNameFilter(name);
    // Neither the setters nor a refresh before the first load read anything.
    list.Refresh();
    QCOMPARE(list.RowCount(), 0);
    QVERIFY(!list.Query());
    // Only here do the setters above take effect.
    list.LoadJobs();
    QTEST(Names(), "listed");
    TGrid& grid = *list.Grid();
    // The PlanJob footer shows the number of rows as text.
    QCOMPARE(grid.FooterText(grid.Rows().ColumnIndex("PlanJob")), QString::number(list.RowCount()));
}

void TestFrameListJob::columnsFollowThePeriodAndTaskMode_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("dateShown");
    QTest::addColumn<bool>("taskShown");
    // With one day the date column is hidden; in task mode the date shows and the task column is
    // hidden.
    QTest::newRow("one day") << 0 << 0 << false << true;
    QTest::newRow("several days") << 2 << 0 << true << true;
    QTest::newRow("task mode") << 0 << 1 << true << false;
}

void TestFrameListJob::columnsFollowThePeriodAndTaskMode() {
    QFETCH(int, days);
    QFETCH(int, task);
    TFrameListJob& list = List(kDay, kDay + days);
    list.SetTaskId(task);
    list.LoadJobs();
    TGrid& grid = *list.Grid();
    QFETCH(bool, dateShown);
    QCOMPARE(!grid.View()->isColumnHidden(grid.Rows().ColumnIndex("JobDate")), dateShown);
    QFETCH(bool, taskShown);
    QCOMPARE(!grid.View()->isColumnHidden(grid.Rows().ColumnIndex("NameTask")), taskShown);
}

void TestFrameListJob::sortingByTitle_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("order");
    // One click sorts ascending, a second click on the same column reverses it.
    QTest::newRow("job text ascending") << "PlanJob" << 1 << QStringList{"Альфа отчет", "Бета звонок", "Гамма", "Дельта"};
    QTest::newRow("job text descending") << "PlanJob" << 2 << QStringList{"Дельта", "Гамма", "Бета звонок", "Альфа отчет"};
    // Ascending priority puts weight 3 before weight 1; within equal weight the text decides, Бета
    // before Дельта and Альфа before Гамма.
    QTest::newRow("priority ascending: heaviest first")
        << "NameImportance" << 1 << QStringList{"Бета звонок", "Дельта", "Альфа отчет", "Гамма"};
    QTest::newRow("priority descending: lightest first")
        << "NameImportance" << 2 << QStringList{"Альфа отчет", "Гамма", "Бета звонок", "Дельта"};
    // Plans are 0.5h Бета, 1h Альфа and Дельта, 2h Гамма; the tie between Альфа and Дельта falls
    // to the list's default ordering.
    QTest::newRow("plan, then the default keys")
        << "TimePlanExecution" << 1 << QStringList{"Бета звонок", "Альфа отчет", "Дельта", "Гамма"};
}

void TestFrameListJob::sortingByTitle() {
    QFETCH(QString, field);
    QFETCH(int, clicks);
    TFrameListJob& list = List();
    list.LoadJobs();
    // A filter set after loading waits for the next LoadJobs; a new order keeps the statement's.
    list.SetCompleted(1);
    QHeaderView* header = list.Grid()->View()->header();
    // The click is emitted as the header's signal for the column of field, rather than as a mouse
    // event.
    for (int i = 0; i < clicks; ++i) Q_EMIT header->sectionClicked(list.Grid()->Rows().ColumnIndex(field));
    // All four jobs still show, although SetCompleted(1) was called before the clicks.
    QTEST(Names(), "order");
}

void TestFrameListJob::deleting_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("left");
    QTest::addColumn<QList<TBroadcast>>("broadcasts");
    // answer is the button the prompt returns; left is the job count afterwards; broadcasts are
    // the expected WM_JOB_CHANGED messages.
    const int yes = int(TMsgButton::Yes), no = int(TMsgButton::No);
    const QString one = "Вы действительно хотите удалить дело \"Бета звонок\"?";
    // After loading, the current row is the first, Бета (id 2), so a single delete names it and
    // broadcasts its id.
    QTest::newRow("one row, yes") << false << yes << one << 3
                                  << QList<TBroadcast>{{WM_JOB_CHANGED, 2, CHANGE_DELETED}};
    QTest::newRow("one row, no") << false << no << one << 4 << QList<TBroadcast>{};
    // Deleting the whole selection asks with the count and broadcasts id 0.
    QTest::newRow("all rows, yes") << true << yes << "Вы действительно хотите удалить 4 записи?" << 0
                                   << QList<TBroadcast>{{WM_JOB_CHANGED, 0, CHANGE_DELETED}};
    QTest::newRow("all rows, no") << true << no << "Вы действительно хотите удалить 4 записи?" << 4
                                  << QList<TBroadcast>{};
}

void TestFrameListJob::deleting() {
    QFETCH(bool, all);
    QFETCH(int, answer);
    TFrameListJob& list = List();
    list.LoadJobs();
    list.show();
    // The window must be exposed for the Delete key to reach the view.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTreeView* view = list.Grid()->View();
    view->setFocus();
    if (all) view->selectAll();
    // The answer is queued before the key press, because the prompt consumes it.
    FHome->Prompt.Answers.push_back(TMsgButton(answer));
    QTest::keyClick(view, Qt::Key_Delete);
    QFETCH(QString, question);
    QCOMPARE(FHome->Prompt.Questions, QStringList{question});
    // Every deletion prompt here offers No as the default button.
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    QTEST(FHome->Data().SelectValue("select count(*) from Job").toInt(), "left");
    // The task of deleted jobs announces its own change as well.
    QList<TBroadcast> jobChanges;
    for (const TBroadcast& b : FBroadcasts)
        if (b.Message == WM_JOB_CHANGED) jobChanges << b;
    QTEST(jobChanges, "broadcasts");
}

void TestFrameListJob::reloadKeepsTheCurrentJob() {
    TFrameListJob& list = List();
    list.LoadJobs();
    list.LocateId(3);
    // The job is deleted straight in the database, so the list sees it only on reload.
    FHome->Data().DeleteJobById(1);
    list.ReloadJobs();
    QCOMPARE(list.GetCurrentId(), 3);
    QCOMPARE(Names(), (QStringList{"Бета звонок", "Гамма", "Дельта"}));
    // Gone: the same row number, else the last row.
    FHome->Data().DeleteJobById(3);
    list.ReloadJobs();
    // Job 3 sat in row 1 of Бета, Гамма, Дельта; after it goes, row 1 holds Дельта, id 4.
    QCOMPARE(list.GetCurrentId(), 4);
    list.LoadJobs();
    // LoadJobs, unlike ReloadJobs, does not keep the current job: it lands on the first row, Бета.
    QCOMPARE(list.GetCurrentId(), 2);
}

void TestFrameListJob::taskFromJob() {
    QList<int> edited;
    TJobEditorHooks hooks;
    // The stub records taskId, parentId and jobId in that order and returns 0.
    hooks.EditTask = [&edited](QWidget*, int taskId, int parentId, int jobId) {
        edited << taskId << parentId << jobId;
        return 0;
    };
    TJobEditorHooks::Install(hooks);
    TFrameListJob& list = List();
    list.LoadJobs();
    // Job 1 already has task 1, so the action only shows a message and the editor is not called.
    list.LocateId(1);
    list.ActionTaskFromJobExecute();
    QCOMPARE(FHome->Prompt.Messages,
             QStringList{"Дело уже связано с задачей, создать еще одну задачу по делу нельзя."});
    QVERIFY(edited.isEmpty());
    list.LocateId(3);
    list.ActionTaskFromJobExecute();
    // Job 3 has no task: the editor gets task 0 and parent 0 for a new task, and job 3.
    QCOMPARE(edited, (QList<int>{0, 0, 3}));
}

void TestFrameListJob::aFailedReadIsReadAgain() {
    TFrameListJob& list = List();
    list.LoadJobs();
    // With the connection closed, the next reload throws EDatabaseError.
    FHome->Data().CloseConnection();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.ReloadJobs());
    FHome->Reopen();
    FHome->Data().DeleteJobById(1);
    // After reopening, the reload reads afresh and so shows job 1 gone.
    list.ReloadJobs();
    QCOMPARE(Names(), (QStringList{"Бета звонок", "Гамма", "Дельта"}));
}

void TestFrameListJob::windowShownAgainKeepsItsRow() {
    // The form builds its own list; setting the period loads nothing, and showing it loads all
    // four jobs.
    TFormSimpleListJob window(FHome->Data());
    window.JobList()->SetPeriod(kDay);
    window.JobList()->SetPeriodEnd(kDay + 2);
    QCOMPARE(window.JobList()->RowCount(), 0);
    window.show();
    QCOMPARE(window.JobList()->RowCount(), 4);
    window.JobList()->LocateId(3);
    window.hide();
    window.show();
    // Hiding and showing again keeps job 3 current.
    QCOMPARE(window.JobList()->GetCurrentId(), 3);
}

void TestFrameListJob::checkBoxMarksTheJobDone_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("done");
    QTest::addColumn<double>("spent");
    // spent is the expected TimeFactExecution: the open job gets its one-hour plan, and Бета keeps
    // the zero it was inserted with.
    QTest::newRow("an open job marked done has taken its plan") << 1 << true << kHour;
    QTest::newRow("a done job marked open keeps what it took") << 2 << false << 0.0;
}

void TestFrameListJob::checkBoxMarksTheJobDone() {
    QFETCH(int, id);
    QFETCH(bool, done);
    QFETCH(double, spent);
    // One day with any state lists both Альфа and Бета.
    TFrameListJob& list = List(kDay, kDay);
    list.SetCompleted(-1);
    list.LoadJobs();
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    TGrid& grid = *list.Grid();
    QTreeView* view = grid.View();
    const int row = grid.Rows().RowOfId(id);
    QVERIFY(row >= 0);
    const QModelIndex cell = view->model()->index(row, grid.Rows().ColumnIndex("Completed"));
    // Before the click, the box shows the stored state: unchecked for an open job, checked for a
    // done one.
    QCOMPARE(cell.data(Qt::CheckStateRole).toInt(), int(done ? Qt::Unchecked : Qt::Checked));
    QVERIFY(cell.flags() & Qt::ItemIsUserCheckable);
    // A click on the box itself, where the view draws it.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The indicator rectangle is computed by the view's style from the cell rect, as the painting
    // does.
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    // The job is read back from the database to check what the click stored.
    TJob job(FHome->Data(), id);
    QCOMPARE(job.Load(), id);
    QCOMPARE(job.Completed, done);
    QCOMPARE(job.TimeFactExecution, spent);
    // The other windows are told, as after a save in the editor.
    QVERIFY(FBroadcasts.contains(TBroadcast{WM_JOB_CHANGED, id, CHANGE_SAVED}));
    // The broadcast reloads the lists: the box shows the new state.
    list.ReloadJobs();
    const QModelIndex shown = view->model()->index(grid.Rows().RowOfId(id), grid.Rows().ColumnIndex("Completed"));
    QCOMPARE(shown.data(Qt::CheckStateRole).toInt(), int(done ? Qt::Checked : Qt::Unchecked));
}

QTEST_MAIN(TestFrameListJob)
#include "tst_framelistjob.moc"
