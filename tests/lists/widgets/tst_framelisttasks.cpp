/*
 * Exercises the task list frames through keys, clicks and menu actions on real windows, with every
 * outside effect redirected through fakes. Each test gets a fresh test home, a clock fixed at 9:00
 * on FToday and an installed EditTask hook that records each call in FEdits and creates or returns
 * a task the way the editor would. Tasks and jobs are put into the database before a list is
 * opened, and the assertions then read the grid's rows, footers, pixels, focus and the test home's
 * prompt queues. Cleanup closes every top-level window and lets the close events run before it
 * clears the hooks, resets the clock and drops the home.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "lists/widgets/FrameListTasks.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "lists/widgets/TaskChooser.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// The task list frames driven as the user does: the leaf list with its sums and its order by
// attention, the row colours, the filter panel's rules, the chooser and the task commands.
class TestFrameListTasks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void leafListShowsJobSumsAndSortsByAttention();
    void overdueRowsAreRedAndCompletedOnesNeverColoured();
    void aChildOfAFilteredOutParentShowsAtTheTop();
    void onlyLeavesClearsAndLocksCompleted();
    void aShortNameIsRefusedAndTheListStays();
    void chooserStartsOnTheCallersTaskAndReturnsTheChosenOne();
    void chooserTakesTheTypedTextAsFilter();
    void commandsOpenTheEditorWhereTheTaskBelongs();
    void deleteAsksAndRefusesTasksInUse();
    void planningAJobOnAParentIsRefused();

private:
    TdmMain& Data() { return FHome->Data(); }
    // The name is set after the extra values are copied, so it wins over any NameTask in more. The
    // InsertRow result is what the tests use as the task id.
    int AddTask(const QString& name, const QVariantMap& more = {}) {
        QVariantMap values = more;
        values.insert(QStringLiteral("NameTask"), name);
        return InsertRow(Data(), QStringLiteral("Task"), values);
    }
    // The window pointer is filled by ShowListWindow. A window that never shows only logs a
    // warning, and the test goes on.
    QPointer<TFormBaseList> OpenList() {
        QPointer<TFormBaseList> window;
        ShowListWindow(FrameFactory<TFrameListTasks>(Data()), nullptr, &window);
        if (!QTest::qWaitForWindowExposed(window.data())) qWarning("list not shown");
        return window;
    }
    static TFrameListTasks* Tasks(TFormBaseList& list) { return static_cast<TFrameListTasks*>(list.Frame()); }
    // Values come in the order the grid's rows hold them. For a tree that need not be the order on
    // screen, as the subtree test shows.
    static QStringList Shown(TGrid* grid, const QString& field = QStringLiteral("NameTask")) {
        QStringList values;
        for (int row = 0; row < grid->RowCount(); ++row) values << grid->Rows().Value(row, field).toString();
        return values;
    }
    static void PressEnter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

    std::unique_ptr<TTestHome> FHome;
    const TDateTime FToday = EncodeDate(2026, 3, 10);
    // One EditTask call, where TaskId 0 asks for a new task under ParentId.
    struct TEditCall {
        int TaskId, ParentId;
    };
    QList<TEditCall> FEdits;
};

void TestFrameListTasks::init() {
    FHome = std::make_unique<TTestHome>();
    // Due dates are judged against this fixed moment.
    TClock::SetNow(FToday + EncodeTime(9, 0));
    FEdits.clear();
    TJobEditorHooks hooks;
    // The editor saves a new task under the parent it was given and returns an edited one as it is.
    hooks.EditTask = [this](QWidget*, int taskId, int parentId, int) {
        FEdits << TEditCall{taskId, parentId};
        // An edited task keeps its id, and the list then finds the same row again.
        if (taskId != 0) return taskId;
        // The new task is a root when parentId is 0.
        return AddTask(QStringLiteral("Новая"), parentId ? QVariantMap{{"FIDParentTask", parentId}} : QVariantMap{});
    };
    TJobEditorHooks::Install(hooks);
}

void TestFrameListTasks::cleanup() {
    // Windows are closed and their events processed while the hooks and data are still in place.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::processEvents();
    TJobEditorHooks::Install({});
    TClock::Reset();
    FHome.reset();
}

void TestFrameListTasks::leafListShowsJobSumsAndSortsByAttention() {
    // Срочная is due today with 4 h of work, while Спокойная and Плотная are due in ten days with
    // 10 h and 16 h. Проект has children, so the leaf list leaves it out.
    const int parent = AddTask("Проект");
    const int calm = AddTask("Спокойная", {{"FIDParentTask", parent}, {"Laboriousness", 10.0 / 24},
                                           {"DatePlanCompletion", FToday + 10}});
    AddTask("Срочная", {{"FIDParentTask", parent}, {"Laboriousness", 4.0 / 24}, {"DatePlanCompletion", FToday}});
    AddTask("Плотная", {{"Laboriousness", 16.0 / 24}, {"DatePlanCompletion", FToday + 10}});
    // Planned: 20:00 + 6:05 not yet worked on; the jobs with spent time count only as spent.
    for (const auto& [plan, fact] : {std::pair{20.0, QVariant()}, std::pair{6.0 + 5.0 / 60, QVariant()},
                                     std::pair{2.0, QVariant(1.0 / 24)}, std::pair{0.0, QVariant(6.0 / 24 + 5.0 / 1440)}})
        InsertRow(Data(), "Job", {{"PlanJob", "Работа"}, {"FIDTask", calm}, {"JobDate", FToday},
                                  {"TimePlanExecution", plan / 24}, {"TimeFactExecution", fact}});

    QPointer<TFormBaseList> list = OpenList();
    TFrameListTasks* frame = Tasks(*list);
    TGrid* grid = frame->TaskTree()->Grid();
    QVERIFY(grid->View()->isColumnHidden(grid->Rows().ColumnIndex("PlanTimeJob")));
    // A click 5 px in hits the box itself rather than the label. BitBtn1 then applies the panel.
    QTest::mouseClick(frame->CheckBoxOnlyLeaves, Qt::LeftButton, {}, QPoint(5, frame->CheckBoxOnlyLeaves->height() / 2));
    QTest::mouseClick(frame->BitBtn1, Qt::LeftButton);
    QVERIFY(!grid->View()->isColumnHidden(grid->Rows().ColumnIndex("PlanTimeJob")));
    // The order by attention is koefvnim from high to low: 700, 14, 8.75.
    QCOMPARE(Shown(grid), QStringList({"Срочная", "Плотная", "Спокойная"}));
    QCOMPARE(Shown(grid, "koefvnim"), QStringList({"700", "14", "8.75"}));
    const int calmRow = grid->Rows().RowOfId(calm);
    QCOMPARE(grid->Rows().DisplayText(calmRow, grid->Rows().ColumnIndex("PlanTimeJob")), QString("26:05"));
    // Row 0 is Срочная, which has no jobs, so its planned time shows empty.
    QCOMPARE(grid->Rows().DisplayText(0, grid->Rows().ColumnIndex("PlanTimeJob")), QString());
    // Only Спокойная has spent time: 1:00 + 6:05 = 07:05.
    QCOMPARE(grid->FooterText(grid->Rows().ColumnIndex("FactJobTime")), QString("07:05"));
    QCOMPARE(frame->TaskTree()->RowPressure(1), TTaskPressure::Tight);

    // A click on a title sorts by it; "По важности" brings the order by attention back.
    QHeaderView* header = grid->View()->header();
    const int nameColumn = grid->Rows().ColumnIndex("NameTask");
    // The click lands 5 px inside the name section of the header. The name order puts П before С,
    // and Спокойная before Срочная because п comes before р.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(nameColumn) + 5, header->height() / 2));
    QCOMPARE(Shown(grid), QStringList({"Плотная", "Спокойная", "Срочная"}));
    QTest::mouseClick(frame->BitBtn2, Qt::LeftButton);
    QCOMPARE(Shown(grid), QStringList({"Срочная", "Плотная", "Спокойная"}));
}

void TestFrameListTasks::overdueRowsAreRedAndCompletedOnesNeverColoured() {
    AddTask("Просрочена", {{"DatePlanCompletion", FToday - 2}, {"Laboriousness", 0.1}});
    AddTask("Закрыта поздно", {{"DatePlanCompletion", FToday - 5}, {"DateFactCompletion", FToday - 1}});
    AddTask("Без срока");
    TFrameListTaskTree tree(Data());
    tree.resize(600, 300);
    tree.SetCompleted(2);
    tree.LoadTasks();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    TGrid* grid = tree.Grid();
    // Clearing the selection and current index keeps any highlight from covering the colour under
    // test.
    grid->View()->clearSelection();
    grid->View()->setCurrentIndex({});
    const QImage image = grid->View()->viewport()->grab().toImage();
    // The pixel is sampled 2 px from the right edge of column 4, at the row's middle height.
    auto redAt = [&](int row) {
        const QRect cell = grid->View()->visualRect(grid->View()->model()->index(row, 4));
        return image.pixelColor(cell.right() - 2, cell.center().y()) == QColor(Qt::red);
    };
    QCOMPARE(Shown(grid), QStringList({"Просрочена", "Закрыта поздно", "Без срока"}));
    // Only the open task past its due date is red. The late but completed task and the task with
    // no due date are not.
    QVERIFY(redAt(0));
    QVERIFY(!redAt(1));
    QVERIFY(!redAt(2));
    QCOMPARE(tree.RowPressure(1), TTaskPressure::None);
}

void TestFrameListTasks::aChildOfAFilteredOutParentShowsAtTheTop() {
    const int parent = AddTask("Проект");
    // The capitals show that "*отчёт*" matches without regard to case.
    const int child = AddTask("Годовой ОТЧЁТ", {{"FIDParentTask", parent}});
    AddTask("Бюджет");
    QPointer<TFormBaseList> list = OpenList();
    TFrameListTasks* frame = Tasks(*list);
    // The name field opens empty: no condition, every name.
    QCOMPARE(frame->EditFiltr->text(), QString());
    frame->EditFiltr->setFocus();
    TypeText(frame->EditFiltr, "*отчёт*");
    // Typing alone leaves the filter unapplied, and Enter applies it.
    QVERIFY(!frame->FilterApplied());
    PressEnter(frame->EditFiltr);
    TGrid* grid = frame->TaskTree()->Grid();
    QCOMPARE(Shown(grid), QStringList({"Годовой ОТЧЁТ"}));
    // The child is a top-level row even though its parent is filtered out.
    const QModelIndex top = grid->View()->model()->index(0, 0);
    QVERIFY(top.isValid());
    QCOMPARE(frame->GetCurrentId(), child);
    QVERIFY(grid->View()->hasFocus());
    // "Х" takes the name condition away again.
    QTest::mouseClick(frame->BitBtnEraseFiltr, Qt::LeftButton);
    QCOMPARE(frame->EditFiltr->text(), QString());
    QTest::mouseClick(frame->BitBtn1, Qt::LeftButton);
    // Once the name condition is erased, applying again shows all three tasks.
    QCOMPARE(grid->RowCount(), 3);
}

void TestFrameListTasks::onlyLeavesClearsAndLocksCompleted() {
    AddTask("Открыта");
    AddTask("Закрыта", {{"DateFactCompletion", FToday - 1}});
    QPointer<TFormBaseList> list = OpenList();
    TFrameListTasks* frame = Tasks(*list);
    TGrid* grid = frame->TaskTree()->Grid();
    const QPoint box(5, frame->CheckBoxComplited->height() / 2);
    // One click limits the list to the completed task, and a second one leaves the box partly
    // checked, which shows both.
    QTest::mouseClick(frame->CheckBoxComplited, Qt::LeftButton, {}, box);
    QTest::mouseClick(frame->BitBtn1, Qt::LeftButton);
    QCOMPARE(Shown(grid), QStringList({"Закрыта"}));
    QTest::mouseClick(frame->CheckBoxComplited, Qt::LeftButton, {}, box);
    QCOMPARE(frame->CheckBoxComplited->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(frame->BitBtn1, Qt::LeftButton);
    QCOMPARE(grid->RowCount(), 2);

    // Only leaves unchecks and disables Completed. The list changes only on Refresh, after which
    // the closed task is gone.
    QTest::mouseClick(frame->CheckBoxOnlyLeaves, Qt::LeftButton, {}, box);
    QVERIFY(!frame->CheckBoxComplited->isEnabled());
    QCOMPARE(frame->CheckBoxComplited->checkState(), Qt::Unchecked);
    QVERIFY(!frame->FilterApplied());
    frame->Refresh();
    QCOMPARE(Shown(grid), QStringList({"Открыта"}));
    QTest::mouseClick(frame->CheckBoxOnlyLeaves, Qt::LeftButton, {}, box);
    QVERIFY(frame->CheckBoxComplited->isEnabled());
}

void TestFrameListTasks::aShortNameIsRefusedAndTheListStays() {
    AddTask("Бюджет");
    AddTask("Отчёт");
    QPointer<TFormBaseList> list = OpenList();
    TFrameListTasks* frame = Tasks(*list);
    frame->EditFiltr->setFocus();
    // Without the stars only two letters remain, so the search is refused: the message appears,
    // and the rows and filter state stay as they were.
    frame->EditFiltr->setText("*от*");
    PressEnter(frame->EditFiltr);
    QCOMPARE(FHome->Prompt.Messages, QStringList({"Введенный для поиска текст должен содержать как минимум 3 символа"}));
    QCOMPARE(frame->TaskTree()->Grid()->RowCount(), 2);
    QVERIFY(!frame->FilterApplied());
}

void TestFrameListTasks::chooserStartsOnTheCallersTaskAndReturnsTheChosenOne() {
    const int parent = AddTask("Проект");
    AddTask("Анализ", {{"FIDParentTask", parent}});
    const int caller = AddTask("Вёрстка", {{"FIDParentTask", parent}});
    const int other = AddTask("Дизайн", {{"FIDParentTask", parent}});
    QString title;
    int startedOn = 0;
    bool buttonShown = false;
    // TaskChooser runs the dialog modally and returns only once it closes, so the callback that
    // drives the dialog must be registered first.
    WhenModal<TFormBaseList>([&](TFormBaseList& dialog) {
        title = dialog.windowTitle();
        startedOn = dialog.GetCurrentId();
        buttonShown = dialog.ButtonSelect()->isVisible();
        QWidget* grid = dialog.Frame()->GetGrid();
        QTRY_VERIFY(grid->hasFocus());
        // The test expects Дизайн to be the row after the caller's task Вёрстка, and Enter chooses
        // it.
        QTest::keyClick(grid, Qt::Key_Down);
        PressEnter(grid);
    });
    const int chosen = TaskChooser(Data(), nullptr)(caller, QString());
    QCOMPARE(title, QString("Выбор задачи"));
    QCOMPARE(startedOn, caller);
    QVERIFY(buttonShown);
    QCOMPARE(chosen, other);
}

void TestFrameListTasks::chooserTakesTheTypedTextAsFilter() {
    AddTask("Годовой отчёт");
    AddTask("Бюджет");
    QString filter;
    bool filterFocused = false;
    QStringList shown;
    WhenModal<TFormBaseList>([&](TFormBaseList& dialog) {
        auto* frame = static_cast<TFrameListTasks*>(dialog.Frame());
        filter = frame->EditFiltr->text();
        filterFocused = frame->EditFiltr->hasFocus();
        QTest::qWait(20);
        // Typing goes on inside the trailing star.
        TypeText(frame->EditFiltr, "тч");
        PressEnter(frame->EditFiltr);
        shown = Shown(frame->TaskTree()->Grid());
        QTest::mouseClick(dialog.ButtonSelect(), Qt::LeftButton);
    });
    // The typed "о" arrives wrapped in stars, as "*о*".
    const int chosen = TaskChooser(Data(), nullptr)(0, QStringLiteral("о"));
    QCOMPARE(filter, QString("*о*"));
    QVERIFY(filterFocused);
    QCOMPARE(shown, QStringList({"Годовой отчёт"}));
    QCOMPARE(chosen, Data().SelectValue("select IDTask from Task where NameTask like 'Годовой%'").toInt());
}

void TestFrameListTasks::commandsOpenTheEditorWhereTheTaskBelongs() {
    const int root = AddTask("Корень");
    const int child = AddTask("Подзадача", {{"FIDParentTask", root}});
    AddTask("Внучка", {{"FIDParentTask", child}});
    TFrameListTaskTree tree(Data());
    // The subtree root itself is not listed: Подзадача is the one top row and Внучка hangs under
    // it, although the grid's rows hold both.
    tree.SetSubtreeRoot(root);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QCOMPARE(Shown(tree.Grid()), QStringList({"Внучка", "Подзадача"}));
    QCOMPARE(tree.Grid()->View()->model()->rowCount(), 1);
    tree.GetGrid()->setFocus();
    // Insert asks for a new task under the subtree root, and the new row becomes current.
    QTest::keyClick(tree.GetGrid(), Qt::Key_Insert);
    QCOMPARE(FEdits.size(), 1);
    QCOMPARE(FEdits[0].TaskId, 0);
    QCOMPARE(FEdits[0].ParentId, root);
    QCOMPARE(tree.Grid()->CurrentValue("NameTask").toString(), QString("Новая"));

    tree.LocateId(child);
    // A subtask goes under the located row.
    tree.ActionNewSubTask()->trigger();
    QCOMPARE(FEdits[1].ParentId, child);
    // F2 edits the current row, which is the task created just before.
    QTest::keyClick(tree.GetGrid(), Qt::Key_F2);
    QCOMPARE(FEdits[2].TaskId, tree.GetCurrentId());
    // Browsing edits the chosen row.
    tree.LocateId(child);
    // Enter edits the located row, which makes it the fourth editor call.
    PressEnter(tree.GetGrid());
    QCOMPARE(FEdits.size(), 4);
    QCOMPARE(FEdits[3].TaskId, child);
}

void TestFrameListTasks::deleteAsksAndRefusesTasksInUse() {
    const int busy = AddTask("С делом");
    const int free = AddTask("Лишняя");
    // The job makes this task in use.
    InsertRow(Data(), "Job", {{"PlanJob", "Звонок"}, {"FIDTask", busy}, {"JobDate", FToday}});
    QPointer<TFormBaseList> list = OpenList();
    TFrameListTasks* frame = Tasks(*list);
    QWidget* grid = frame->GetGrid();
    grid->setFocus();

    frame->LocateId(free);
    QTest::keyClick(grid, Qt::Key_Delete);  // the default answer is No
    QCOMPARE(FHome->Prompt.Questions, QStringList({"Вы действительно хотите удалить задачу -Лишняя?"}));
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>({TMsgButton::No}));
    QCOMPARE(frame->TaskTree()->Grid()->RowCount(), 2);

    frame->LocateId(busy);
    // Answers are replaced rather than appended, so each Delete gets exactly one Yes.
    FHome->Prompt.Answers = {TMsgButton::Yes};
    QTest::keyClick(grid, Qt::Key_Delete);
    // The task in use is refused even after Yes, and its row stays.
    QCOMPARE(FHome->Prompt.Messages, QStringList({"Задача С делом не может быть удалена т.к. имеет работы"}));

    frame->LocateId(free);
    FHome->Prompt.Answers = {TMsgButton::Yes};
    QTest::keyClick(grid, Qt::Key_Delete);
    // The free task is gone from both the list and the table.
    QCOMPARE(Shown(frame->TaskTree()->Grid()), QStringList({"С делом"}));
    QCOMPARE(Data().SelectValue("select count(*) from Task").toInt(), 1);
}

void TestFrameListTasks::planningAJobOnAParentIsRefused() {
    const int parent = AddTask("Проект");
    const int leaf = AddTask("Лист", {{"FIDParentTask", parent}});
    QList<int> planned;
    // The copy keeps the EditTask hook from init, and only NewJobDialog is replaced.
    TJobEditorHooks hooks = TJobEditorHooks::Installed();
    hooks.NewJobDialog = [&](QWidget*, int mode, int, TDateTime, int taskId) {
        planned << mode << taskId;
        return 0;
    };
    TJobEditorHooks::Install(hooks);
    TFrameListTaskTree tree(Data());
    tree.LoadTasks();
    tree.LocateId(parent);
    tree.ActionPlanJob()->trigger();
    // The task with a child is refused before the job dialog is reached.
    QCOMPARE(FHome->Prompt.Messages, QStringList({"Для задачи, содержащей подчиненные, нельзя создать дело"}));
    QVERIFY(planned.isEmpty());
    tree.LocateId(leaf);
    QCOMPARE(tree.GetCurrentId(), leaf);
    tree.ActionPlanJob()->trigger();
    // The leaf opens the dialog in new mode with its own id.
    QCOMPARE(planned, QList<int>({TJobEditorHooks::ModeNew, leaf}));
}

QTEST_MAIN(TestFrameListTasks)
#include "tst_framelisttasks.moc"
