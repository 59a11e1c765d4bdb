/*
 * GUI tests for the task editing dialog, TFormEditTask, each run against a fresh test home whose
 * prompt records collect the messages, errors and questions the dialog shows. Tests either open
 * the dialog through the installed editor entry point or show it directly on a task built or
 * loaded from the base, and then drive it with simulated clicks, keys and focus changes. The clock
 * is pinned to a fixed day so that dates the dialog fills in can be compared exactly. Saves are
 * checked in the base, and against change broadcasts counted by a separate window. Other checks
 * run the command-line program while the dialog is open, or simulate failing or read-only storage.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "JobEditorTesting.h"
#include "editors/widgets/FormEditTask.h"
#include "editors/widgets/JobDialogs.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "ui/widgets/JobEditorHooks.h"
#include "editors/widgets/TaskDialogs.h"
#include "editors/widgets/TaskEditorSetup.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/CustomFrameList.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// The fixed day every test runs on; init sets the clock to 08:00 of it, and deadlines in the data
// rows are counted in whole days after it.
const TDateTime T = EncodeDate(2026, 3, 2);

// Returns false if the window never becomes active, so a test stops before sending keys or focus
// changes that would not reach the form.
bool Show(TFormEditTask& form, TTask& task) {
    form.SetEditObject(&task);
    form.show();
    // The wait is needed because focus-out handlers only fire once the window really holds focus.
    return QTest::qWaitForWindowActive(&form);
}

// Runs the command-line program on the home's base, as a second program would meanwhile.
bool RunZaro(const TTestHome& home, const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path(), "--yes"} + arguments);
    // A timeout after 60 seconds, a crash or a nonzero exit code all count as failure.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// What the user does to leave a field: the focus goes to the name.
void Leave(TFormEditTask& form) {
    form.EditName->setFocus();
    // Runs pending events so the field's focus-out handling, with its parsing and checks, is done
    // before the test looks at the result.
    QCoreApplication::processEvents();
}

}  // namespace

class TestFormEditTask : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void eachModeOpensWithItsCaption_data();
    void eachModeOpensWithItsCaption();
    void aNewSubtaskOpensWithTheParentsAttributes();
    void planCompletionStaysBetweenSubtasksAndParent_data();
    void planCompletionStaysBetweenSubtasksAndParent();
    void aParentBelowTheTaskIsRefused_data();
    void aParentBelowTheTaskIsRefused();
    void theParentIsChosenFromTheTaskList_data();
    void theParentIsChosenFromTheTaskList();
    void effortIsParsedWhenLeft_data();
    void effortIsParsedWhenLeft();
    void effortTakesWhatIsTypedAfterOneClick();
    void rolledUpFieldsAreLockedForATaskWithSubtasks_data();
    void rolledUpFieldsAreLockedForATaskWithSubtasks();
    void percentAndActualCompletionFollowEachOther();
    void aSaveIsStoredAndBroadcastOnce();
    void aFailedSaveKeepsTheDialogOpenAndModified();
    void anotherProgramsChangeMeanwhileIsKept_data();
    void anotherProgramsChangeMeanwhileIsKept();
    void theJobsPageListsTheTasksJobs();
    void theTasksPageListsTheSubtree();

private:
    TdmMain& Data() { return FHome->Data(); }
    int AddTask(const QString& name, int parent = 0);

    // Made anew in init and dropped in cleanup, so each test and each data row starts with an
    // empty base and empty prompt records.
    std::unique_ptr<TTestHome> FHome;
};

void TestFormEditTask::init() {
    // Set first, so any "today" the home or the form takes is 08:00 on day T.
    TClock::SetNow(T + EncodeTime(8, 0));
    FHome = std::make_unique<TTestHome>();
}

void TestFormEditTask::cleanup() {
    // Clears the entry points that InstallTaskEditor or InstallJobEditor set, so a later test
    // cannot call an editor left by an earlier one.
    TJobEditorHooks::Install({});
    FHome.reset();
    TClock::Reset();
}

// Writes the task straight through TTask.Save, bypassing the dialog, and returns the new ID; a
// parent of 0 makes a top-level task.
int TestFormEditTask::AddTask(const QString& name, int parent) {
    TTask task(Data());
    task.NameTask = name;
    task.FIDParentTask = parent;
    return task.Save();
}

void TestFormEditTask::eachModeOpensWithItsCaption_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modified");
    // The two new modes share the fixed new-task caption, and edit shows the stored task's name.
    // Only a subtask or a task made from a job opens already modified, because fields are filled
    // in for it.
    QTest::newRow("new") << "new" << "Новая задача" << "" << false;
    QTest::newRow("new subtask") << "subtask" << "Новая задача" << "" << true;
    QTest::newRow("from a job") << "job" << "Новая задача" << "Позвонить" << true;
    QTest::newRow("edit") << "edit" << "Отчёт" << "Отчёт" << false;
}

void TestFormEditTask::eachModeOpensWithItsCaption() {
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(bool, modified);
    // Every row stores both a task and a job, and mode decides which ID is passed to EditTask.
    const int stored = AddTask("Отчёт");
    TJob job(Data());
    job.PlanJob = "Позвонить";
    job.PlanJobDescription = "по поводу счёта";
    // 90 minutes is the planned effort the job row expects to see as "1:30" in the effort field.
    job.TimePlanExecution = 90 * kOneMinute;
    const int jobId = job.Save();
    // Installed as the program installs it, after the job editor's entry points, which stay.
    TJobEditorHooks::Installed().NewJobDialog = [](QWidget*, int, int, TDateTime, int) { return 0; };
    InstallTaskEditor(Data(), FHome->Prompt.Editor);
    // Checks that InstallTaskEditor kept the job-dialog entry point set before it instead of
    // replacing the whole set.
    QVERIFY(TJobEditorHooks::Installed().NewJobDialog);
    QString shownCaption, shownName, shownNote, shownEffort;
    // Starts at the opposite of the expected value, so the comparison fails if the modal handler
    // never runs.
    bool shownModified = !modified;
    // Captures what the dialog shows as it opens modally, then clears its modified flag so closing
    // it does not stop on the save question.
    WhenModal<TFormEditTask>([&](TFormEditTask& form) {
        shownCaption = form.windowTitle();
        shownName = form.EditName->text();
        shownNote = form.MemoNote->toPlainText();
        shownEffort = form.MELaboriousness->text();
        shownModified = form.Modified();
        form.SetModified(false);
    });
    // EditTask takes the task to edit, the parent for a new subtask and the source job, with 0 for
    // each unused one. It returns the stored ID for edit and 0 when a new task was never saved.
    const int id = TJobEditorHooks::Installed().EditTask(nullptr, mode == "edit" ? stored : 0,
                                                         mode == "subtask" ? stored : 0, mode == "job" ? jobId : 0);
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownName, name);
    QCOMPARE(shownModified, modified);
    QCOMPARE(id, mode == "edit" ? stored : 0);
    // Only a task made from a job carries the job's description into the note and its 90-minute
    // plan into the effort as 1:30.
    if (mode == "job") {
        QCOMPARE(shownNote, QString("по поводу счёта"));
        QCOMPARE(shownEffort, QString("1:30"));
    }
}

void TestFormEditTask::aNewSubtaskOpensWithTheParentsAttributes() {
    const int high = AddImportance(Data(), "Высокий", 10);
    const int customer = AddCustomer(Data(), "Ромашка");
    const int person = AddPerson(Data(), "Петров", customer);
    const int project = AddProject(Data(), "Склад", customer, person);
    TTask parent(Data());
    parent.NameTask = "Переезд";
    parent.Note = "до весны";
    parent.FIDImportance = high;
    parent.FIDCustomer = customer;
    parent.FIDPerson = person;
    parent.FIDProject = project;
    const int parentId = parent.Save();

    // The subtask is only in memory with a parent ID, and has no ID of its own.
    TTask task(Data());
    task.FIDParentTask = parentId;
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // Its name starts empty; the rest comes from the parent.
    QCOMPARE(form.EditName->text(), QString());
    QCOMPARE(form.MemoNote->toPlainText(), QString("до весны"));
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), parentId);
    QCOMPARE(form.DBLookupComboboxEhImpotance->Id(), high);
    QCOMPARE(form.DBLookupComboboxEhCustomer->Id(), customer);
    QCOMPARE(form.DBLookupComboboxEhPerson->Id(), person);
    QCOMPARE(form.DBLookupComboboxEhProject->Id(), project);
    // They come from the parent and stay as it has them.
    QVERIFY(!form.DBLookupComboboxEhImpotance->isEnabled());
    QVERIFY(!form.DBLookupComboboxEhPerson->isEnabled());
    QVERIFY(!form.DBLookupComboboxEhProject->isEnabled());
    // The jobs-page button stays disabled while the task has no ID; aSaveIsStoredAndBroadcastOnce
    // shows it enabling after the first save.
    QVERIFY(!form.BitBtn1->isEnabled());
    QVERIFY(form.Modified());
    // OK is enabled because the prefilled subtask already counts as modified, unlike an empty new
    // task.
    QVERIFY(form.ButtonOk()->isEnabled());

    // Closing asks about the unsaved subtask; Cancel keeps it open.
    FHome->Prompt.Answers = {TMsgButton::Cancel};
    QTest::mouseClick(form.ButtonClose(), Qt::LeftButton);
    QCOMPARE(FHome->Prompt.Questions, QStringList{"Данные были изменены, сохранить?"});
    QVERIFY(form.isVisible());
    // Cleared so the form leaves scope unmodified.
    form.SetModified(false);
}

void TestFormEditTask::planCompletionStaysBetweenSubtasksAndParent_data() {
    // A parentDue of 0 is written as NULL, meaning the parent has no deadline.
    QTest::addColumn<int>("parentDue");   // days after T, 0: the parent has no deadline
    QTest::addColumn<int>("childDue");    // days after T, 0: no subtask
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("message");
    const QString head = "Дата планируемого завершения не может быть ";
    // Subtask due at T+10, T+5 entered: the date goes back to T+10 and the message cites that
    // subtask date.
    QTest::newRow("before the latest subtask") << 0 << 10 << 5 << 10
        << head + "меньше даты планируемого завершения одной из подзадач (12.03.2026)";
    // Parent due at T+20, T+25 entered: the date is capped at T+20.
    QTest::newRow("after the parent") << 20 << 0 << 25 << 20
        << head + "больше даты планируемого завершения родительской задачи (22.03.2026)";
    // The parent's T+8 lies before the subtask's T+10, so T+12 breaks the parent's limit. The
    // message names both, and the subtask's T+10 is what stays.
    QTest::newRow("parent due before the subtask") << 8 << 10 << 12 << 10
        << head + "больше даты планируемого завершения родительской задачи (10.03.2026) и меньше даты "
                  "планируемого завершения одной из подзадач (12.03.2026)";
    // T+15 lies between the subtask's T+10 and the parent's T+20, so it is kept with no message.
    QTest::newRow("between the two") << 20 << 10 << 15 << 15 << "";
}

void TestFormEditTask::planCompletionStaysBetweenSubtasksAndParent() {
    QFETCH(int, parentDue);
    QFETCH(int, childDue);
    QFETCH(int, entered);
    QFETCH(int, kept);
    QFETCH(QString, message);
    const int parent = AddTask("Родитель");
    const int taskId = AddTask("Задача", parent);
    const int child = childDue ? AddTask("Подзадача", taskId) : 0;
    // Set once the tree stands: the roll-ups of its saves move deadlines.
    const QList<std::pair<int, TDateTime>> deadlines{
        {parent, parentDue ? T + parentDue : 0}, {taskId, T + 30}, {child, T + childDue}};
    // The task itself is given T+30, so every entered value is a change that the check must
    // handle.
    for (const auto& [id, due] : deadlines)
        Data().ExecSQL("update Task set DatePlanCompletion=? where IDTask=?", {due ? QVariant(due) : QVariant(), id});
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // Focus first, so that Leave causes a real focus-out and the check runs then, not at save.
    form.DBdtpDatePlan->setFocus();
    form.DBdtpDatePlan->SetValue(T + entered);
    Leave(form);
    QCOMPARE(form.DBdtpDatePlan->Value(), T + kept);
    QCOMPARE(FHome->Prompt.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Leaving the corrected field again says nothing more, and the kept date is what is saved.
    form.DBdtpDatePlan->setFocus();
    Leave(form);
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // At most the one message from the first leave, so neither the second focus-out nor the save
    // repeats it.
    QCOMPARE(FHome->Prompt.Messages.size(), message.isEmpty() ? 0 : 1);
    // The stored deadline is the corrected one, not the typed one.
    QCOMPARE(Data().GetTaskPlanCompletion(taskId), T + kept);
}

void TestFormEditTask::aParentBelowTheTaskIsRefused_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::newRow("itself") << "self" << "Задача не может быть сама себе родителем";
    QTest::newRow("its subtask") << "child" << "Задача не может быть подчинена своей же подзадаче";
    QTest::newRow("a subtask's subtask") << "grandchild" << "Задача не может быть подчинена своей же подзадаче";
    QTest::newRow("another task") << "other" << "";
}

void TestFormEditTask::aParentBelowTheTaskIsRefused() {
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    const int top = AddTask("Верх");
    const int taskId = AddTask("Задача", top);
    const int child = AddTask("Подзадача", taskId);
    const int grandchild = AddTask("Внучка", child);
    const int other = AddTask("Другая");
    // Maps the row's keyword to the ID of the task picked as the new parent.
    const int wanted = chosen == "self" ? taskId : chosen == "child" ? child : chosen == "grandchild" ? grandchild : other;
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    Choose(form.DBLookupComboboxEhTask, wanted);
    if (message.isEmpty()) {
        QCOMPARE(form.DBLookupComboboxEhTask->Id(), other);
        // The new parent's name joins the task's own.
        QCOMPARE(form.EditName->text(), QString("Задача Другая"));
        QVERIFY(form.Modified());
        QVERIFY(FHome->Prompt.Messages.isEmpty());
        form.SetModified(false);
        return;
    }
    // A refused choice leaves no trace: the combo goes back to the old parent, the name and
    // modified flag are untouched, and the stored parent is still top.
    QCOMPARE(FHome->Prompt.Messages, QStringList{message});
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), top);
    QCOMPARE(form.EditName->text(), QString("Задача"));
    QVERIFY(!form.Modified());
    QCOMPARE(Data().SelectValue("select FIDParentTask from Task where IDTask=?", {taskId}).toInt(), top);
}

void TestFormEditTask::theParentIsChosenFromTheTaskList_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("message");
    QTest::newRow("button, another task") << false << "other" << "" << "other" << "";
    QTest::newRow("button, its subtask") << false << "child" << "" << "top"
                                         << "Задача не может быть подчинена своей же подзадаче";
    // Typing a letter into the parent combo opens the same selection list, filtered on that letter
    // between asterisks. The handler closes it without choosing, so the parent stays top and
    // nothing is reported.
    QTest::newRow("typed letter, closed") << true << "" << "*Д*" << "top" << "";
}

void TestFormEditTask::theParentIsChosenFromTheTaskList() {
    QFETCH(bool, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, parent);
    QFETCH(QString, message);
    const int top = AddTask("Верх");
    const int taskId = AddTask("Задача", top);
    const int child = AddTask("Подзадача", taskId);
    const int other = AddTask("Другая");
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    QString caption, shownFilter;
    // Records the list's caption and filter as it opens. For rows with a choice, it then selects a
    // row and presses the select button.
    WhenModal<TFormBaseList>([&](TFormBaseList& list) {
        caption = list.windowTitle();
        shownFilter = list.Frame()->GetFilterText();
        if (chosen.isEmpty()) return;
        list.LocateId(chosen == "other" ? other : child);
        QTest::mouseClick(list.ButtonSelect(), Qt::LeftButton);
    });
    if (typed) {
        form.DBLookupComboboxEhTask->setFocus();
        TypeText(form.DBLookupComboboxEhTask->Combo, "Д");
    } else {
        QTest::mouseClick(form.DBLookupComboboxEhTask->ButtonChoose, Qt::LeftButton);
    }
    QCOMPARE(caption, QString("Выбор задачи"));
    QCOMPARE(shownFilter, filter);
    // Picking the subtask through the list is refused just as picking it in the combo is, so the
    // parent stays top.
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), parent == "other" ? other : top);
    QCOMPARE(FHome->Prompt.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    form.SetModified(false);
}

void TestFormEditTask::effortIsParsedWhenLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("storedMinutes");
    QTest::newRow("minutes above 59")
        << "1:75" << "Ошибка при преобразовании времени (в минутах должно быть указано не более 59 минут)" << -1;
    QTest::newRow("no minutes") << "12:" << "Ошибка при преобразовании времени ('' не является целым числом)" << -1;
    // Hours are not capped at 24: 100:30 is 100 * 60 + 30 = 6030 minutes.
    QTest::newRow("more than a day") << "100:30" << "" << 100 * 60 + 30;
}

void TestFormEditTask::effortTakesWhatIsTypedAfterOneClick() {
    const int taskId = AddTask("Задача");
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // The field is not empty on opening, so a single click must still let the typed effort replace
    // it whole.
    QVERIFY(!form.MELaboriousness->text().isEmpty());
    // One click at the end of the text, as a person does, then the effort.
    QTest::mouseClick(form.MELaboriousness, Qt::LeftButton, {},
                      QPoint(form.MELaboriousness->width() - 4, form.MELaboriousness->height() / 2));
    QVERIFY(form.MELaboriousness->hasFocus());
    QTest::keyClicks(form.MELaboriousness, QStringLiteral("12:30"));
    // Exactly the typed text, with nothing of the earlier value mixed in.
    QCOMPARE(form.MELaboriousness->text(), QStringLiteral("12:30"));
    form.SetModified(false);
}

void TestFormEditTask::effortIsParsedWhenLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(int, storedMinutes);
    const int taskId = AddTask("Задача");
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    form.MELaboriousness->setFocus();
    // Selecting all makes the typed text replace the shown effort instead of adding to it.
    form.MELaboriousness->selectAll();
    QTest::keyClicks(form.MELaboriousness, typed);
    Leave(form);
    QCOMPARE(FHome->Prompt.Errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (!error.isEmpty()) {
        // QTRY polls, because focus goes back to the field only after the error has been shown.
        QTRY_VERIFY(form.MELaboriousness->hasFocus());
        // Enter saves through "OK", which tells the same and keeps the dialog open with the text.
        QTest::keyClick(form.MELaboriousness, Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(form.MELaboriousness->text(), typed);
        // The second error comes from the save through OK; the one from leaving the field was the
        // first.
        QCOMPARE(FHome->Prompt.Errors.size(), 2);
        // Nothing was written: the stored effort is still 0.
        QCOMPARE(Data().SelectValue("select Laboriousness from Task where IDTask=?", {taskId}).toDouble(), 0.0);
        form.SetModified(false);
        return;
    }
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // Effort is stored as a fraction of a day, so times 1440 gives minutes. For example, 6030
    // minutes is stored as 4.1875 and read back as 6030.
    QCOMPARE(qRound(Data().SelectValue("select Laboriousness from Task where IDTask=?", {taskId}).toDouble() * 1440),
             storedMinutes);
}

void TestFormEditTask::rolledUpFieldsAreLockedForATaskWithSubtasks_data() {
    QTest::addColumn<bool>("withSubtasks");
    QTest::newRow("with subtasks") << true;
    QTest::newRow("a leaf") << false;
}

void TestFormEditTask::rolledUpFieldsAreLockedForATaskWithSubtasks() {
    QFETCH(bool, withSubtasks);
    const int taskId = AddTask("Задача");
    if (withSubtasks) AddTask("Подзадача", taskId);
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // These six fields are enabled exactly when the task has no subtasks, and locked for a task
    // with subtasks.
    for (QWidget* field : std::initializer_list<QWidget*>{form.DBdtpDateSetting, form.DBdtpPlanStart, form.DBdtpFactStart,
                                                          form.DBdtpDateFact, form.MELaboriousness, form.sePercent})
        QCOMPARE(field->isEnabled(), !withSubtasks);
    // The deadline, and both page buttons, stay enabled with or without subtasks.
    QVERIFY(form.DBdtpDatePlan->isEnabled());
    QVERIFY(form.BitBtn1->isEnabled());
    QVERIFY(form.BitBtn2->isEnabled());
}

void TestFormEditTask::percentAndActualCompletionFollowEachOther() {
    TTask task(Data(), AddTask("Задача"));
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    QCOMPARE(form.sePercent->maximum(), 100);
    QCOMPARE(form.sePercent->minimum(), 0);
    form.sePercent->setFocus();
    form.sePercent->selectAll();
    // Typing past the range cannot raise the value above the maximum of 100.
    QTest::keyClicks(form.sePercent, "150");
    QVERIFY(form.sePercent->value() <= 100);
    form.sePercent->selectAll();
    QTest::keyClicks(form.sePercent, "100");
    Leave(form);
    QCOMPARE(form.sePercent->value(), 100);
    // 100 percent fills the actual completion with today; with the clock at 08:00 on T, the date
    // shown is T.
    QCOMPARE(form.DBdtpDateFact->Value(), T);
    // Clearing the actual completion date sets the percent back to 0.
    form.DBdtpDateFact->SetValue(0);
    QCOMPARE(form.sePercent->value(), 0);
    form.SetModified(false);
}

void TestFormEditTask::aSaveIsStoredAndBroadcastOnce() {
    // Counts the change broadcasts it receives; one save must yield exactly one.
    TBroadcastCounter counter;
    counter.show();
    TTask task(Data());
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // An empty new task leaves OK disabled until something is typed.
    QVERIFY(!form.ButtonOk()->isEnabled());
    TypeText(form.EditName, "Годовой отчёт");
    QVERIFY(form.Modified());
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // Save, unlike OK, keeps the dialog open; it gives the in-memory task its new ID and clears
    // the modified flag.
    QVERIFY(task.ID > 0);
    QVERIFY(!form.Modified());
    QCOMPARE(counter.Count, 1);
    QCOMPARE(Data().SelectValue("select NameTask from Task where IDTask=?", {task.ID}).toString(), QString("Годовой отчёт"));
    // Saved, the task has pages to show.
    QVERIFY(form.BitBtn1->isEnabled());
    QVERIFY(form.BitBtn2->isEnabled());
}

void TestFormEditTask::aFailedSaveKeepsTheDialogOpenAndModified() {
    TBroadcastCounter counter;
    counter.show();
    const int taskId = AddTask("Задача");
    TTask task(Data(), taskId);
    task.Load();
    // The task is loaded before the base is reopened read-only, so only the save fails.
    QVERIFY(FHome->ReopenReadOnly());
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    TypeText(form.EditResult, "готово");
    // The failed OK leaves everything as typed: dialog open, flag set, text kept, one error, no
    // save question, no broadcast and the ID unchanged.
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QVERIFY(form.Modified());
    QCOMPARE(form.EditResult->text(), QString("готово"));
    QCOMPARE(FHome->Prompt.Errors.size(), 1);
    QVERIFY(FHome->Prompt.Questions.isEmpty());
    QCOMPARE(counter.Count, 0);
    QCOMPARE(task.ID, taskId);
    form.SetModified(false);
}

void TestFormEditTask::anotherProgramsChangeMeanwhileIsKept_data() {
    QTest::addColumn<QStringList>("command");
    // %1 stands for the task ID and is replaced just before the command runs.
    QTest::newRow("deadline set") << QStringList{"task", "set", "%1", "--deadline", "2026-03-20"};
    QTest::newRow("task deleted") << QStringList{"task", "delete", "%1"};
}

void TestFormEditTask::anotherProgramsChangeMeanwhileIsKept() {
    QFETCH(QStringList, command);
    TBroadcastCounter counter;
    counter.show();
    const int taskId = AddTask("Задача");
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    TypeText(form.EditName, " в срок");
    command.replaceInStrings("%1", QString::number(taskId));
    // Runs while the dialog holds an unsaved name edit, so the save below meets a row changed
    // under it.
    QVERIFY(RunZaro(*FHome, command));
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // The task is gone: the save reports it, keeps the edit unsaved, broadcasts nothing and does
    // not bring the row back.
    if (command[1] == "delete") {
        QCOMPARE(FHome->Prompt.Errors, QStringList{"Задача удалена другой программой. Изменения не сохранены."});
        QVERIFY(form.Modified());
        QCOMPARE(counter.Count, 0);
        QCOMPARE(Data().SelectValue("select count(*) from Task").toInt(), 0);
        form.SetModified(false);
        return;
    }
    // The name typed here and the deadline set there are both stored.
    QVERIFY(!form.Modified());
    QCOMPARE(Data().SelectValue("select NameTask from Task where IDTask=?", {taskId}).toString(), QString("Задача в срок"));
    // The deadline set by the other program survives, instead of being overwritten by what the
    // dialog loaded earlier.
    QCOMPARE(Data().GetTaskPlanCompletion(taskId), EncodeDate(2026, 3, 20));
}

void TestFormEditTask::theJobsPageListsTheTasksJobs() {
    const int taskId = AddTask("Задача");
    const int other = AddTask("Другая");
    // Two jobs belong to the task and one to the other task, so the page must list 2.
    for (int owner : {taskId, taskId, other}) {
        TJob job(Data());
        job.PlanJob = "Дело";
        job.FIDTask = owner;
        job.Save();
    }
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    // The lower panel starts hidden until a page button is pressed.
    QVERIFY(!form.PanelListJob->isVisible());
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QCOMPARE(form.LowerPage(), int(TFormEditTask::lpJobs));
    QVERIFY(form.FrameListJob->isVisible());
    QCOMPARE(form.BitBtn1->text(), QString("Скрыть"));
    QCOMPARE(form.FrameListJob->RowCount(), 2);

    // A job added elsewhere shows up when the other windows are told.
    TJob added(Data());
    added.PlanJob = "Ещё дело";
    added.FIDTask = taskId;
    added.Save();
    // The row count rises only once the broadcast reaches the form; saving the job alone is not
    // checked to do it.
    BroadcastToForms(WM_JOB_CHANGED, added.ID, CHANGE_CREATED);
    QCOMPARE(form.FrameListJob->RowCount(), 3);

    // "Новое дело" of the page plans a job on the task, through the job editor's entry points.
    InstallJobEditor(Data(), FHome->Prompt.Editor);
    int plannedFor = -1;
    // Records which task the job handed to the editor is planned for; returning false means the
    // editor saves nothing.
    FHome->Prompt.Editor = [&](TCustomObject& record) {
        if (auto* job = dynamic_cast<TJob*>(&record)) plannedFor = job->FIDTask;
        return false;
    };
    form.FrameListJob->Grid()->View()->setFocus();
    // Insert in the jobs grid starts a new job, and the editor must receive it already tied to
    // this task.
    QTest::keyClick(form.FrameListJob->Grid()->View(), Qt::Key_Insert);
    QCOMPARE(plannedFor, taskId);

    // A second press on the same button hides the panel and restores the button's caption.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QVERIFY(!form.PanelListJob->isVisible());
    QCOMPARE(form.BitBtn1->text(), QString("Дела"));
}

void TestFormEditTask::theTasksPageListsTheSubtree() {
    const int taskId = AddTask("Задача");
    const int child = AddTask("Подзадача", taskId);
    AddTask("Внучка", child);
    AddTask("Другая");
    TTask task(Data(), taskId);
    task.Load();
    TFormEditTask form(Data());
    QVERIFY(Show(form, task));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    QCOMPARE(form.LowerPage(), int(TFormEditTask::lpTasks));
    QVERIFY(form.FrameTaskTree->isVisible());
    QVERIFY(!form.FrameListJob->isVisible());
    QCOMPARE(form.BitBtn2->text(), QString("Скрыть"));
    // Only the subtree below the task is listed: the subtask and its own subtask, 2 rows, without
    // the task itself or the unrelated task.
    QCOMPARE(form.FrameTaskTree->Grid()->RowCount(), 2);

    // A subtask added elsewhere shows up when the other windows are told.
    const int added = AddTask("Ещё подзадача", taskId);
    // A saved-change broadcast for a new subtask makes the tree reload, giving 3 rows.
    BroadcastToForms(WM_TASK_CHANGED, added, CHANGE_SAVED);
    QCOMPARE(form.FrameTaskTree->Grid()->RowCount(), 3);

    // "Дела" switches pages; a second press hides the lower panel.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QVERIFY(form.FrameListJob->isVisible());
    QVERIFY(!form.FrameTaskTree->isVisible());
    QCOMPARE(form.BitBtn2->text(), QString("Задачи"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QVERIFY(!form.PanelListJob->isVisible());
}

// Including the generated moc file is needed because the Q_OBJECT test class is declared in this
// .cpp file.
QTEST_MAIN(TestFormEditTask)
#include "tst_formedittask.moc"
