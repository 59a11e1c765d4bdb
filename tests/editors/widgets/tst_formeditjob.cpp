/*
 * Drives the job editor form through a test home whose prompt records questions, errors and
 * messages and answers with queued buttons. The cases cover defaults for a new job, values taken
 * from a task or from a base job, the panels shown in each edit mode, when reminder and
 * periodicity are enabled, lookups filling one another, the task chooser, typed times and their
 * validation, refused saves and links to entries the lookup does not list. The clock is fixed at
 * 8:00 on T before each case and reset after, so dates the form fills in from today are
 * predictable. Cases that leave the form modified clear the flag before it is destroyed, so
 * closing does not wait for an answer.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QToolButton>
#include <QtTest>

#include "ui/widgets/ChangeEvent.h"
#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/JobDialogs.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"
#include "support/RefusingTrigger.h"
#include "support/TestHome.h"
#include "JobEditorTesting.h"
#include "editors/widgets/JobEditorChoosers.h"

namespace {

const TDateTime T = EncodeDate(2026, 3, 2);  // a Monday

// Focus and select-all first so the typed digits replace the whole value rather than being
// inserted into it.
void TypeDuration(TDurationEdit* edit, const QString& digits) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, digits);
}

void TypeTime(TTypedTimeEdit* edit, const QString& digits) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, digits);
}

// The editor on the job, shown and active.
bool ShowEditor(TFormEditJob& form, TJob& job) {
    // The job is set before the form is shown, so it appears with the job's values; an active
    // window is needed for focus changes to work.
    form.SetEditObject(&job);
    form.show();
    return QTest::qWaitForWindowActive(&form);
}

// SaveJob assigns job.ID, which later cases read from the returned copy.
TJob SavedJob(TdmMain& data, int planMinutes, int factMinutes) {
    TJob job(data);
    job.PlanJob = QStringLiteral("Base job");
    job.TimePlanStart = EncodeTime(9, 0);
    job.TimePlanExecution = planMinutes * kOneMinute;
    job.TimeFactExecution = factMinutes * kOneMinute;
    job.Maked = QStringLiteral("half done");
    data.SaveJob(job);
    return job;
}

}  // namespace

class TestFormEditJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes today so the setting date of a new job is known.
    void init() { TClock::SetNow(T + EncodeTime(8, 0)); }
    void cleanup() { TClock::Reset(); }
    void newJobFromDayColumnStoresDefaults();
    void newJobForTaskTakesTaskValues();
    void derivedJobPlan_data();
    void derivedJobPlan();
    void modesShowTheirPanels_data();
    void modesShowTheirPanels();
    void reminderRepeatAndCompletionRules();
    void projectFillsPersonCustomerAndImportance_data();
    void projectFillsPersonCustomerAndImportance();
    void taskWithSubtasksIsRefused();
    void taskFieldChangesOnlyThroughTheChooser();
    void taskChangeKeepsOrClearsTheTask_data();
    void taskChangeKeepsOrClearsTheTask();
    void closingModifiedEditorAsks();
    void invalidDurationKeepsDialogOpen_data();
    void invalidDurationKeepsDialogOpen();
    void typedTimesAreTakenAsTyped_data();
    void typedTimesAreTakenAsTyped();
    void reminderAvailableWhileTimesAreTyped_data();
    void reminderAvailableWhileTimesAreTyped();
    void refusedSaveKeepsWhatWasTyped();
    void unlistedLinkSurvivesASave();
    void typedValuesWaitForTheFieldToBeLeft();
    void halfTypedPlanKeepsImportanceAndReminder();
};

void TestFormEditJob::newJobFromDayColumnStoresDefaults() {
    TTestHome home;
    TdmMain& data = home.Data();
    InstallJobEditor(data, home.Prompt.Editor);
    const int place = AddDictionaryRow(data, QStringLiteral("JobPlace"), QStringLiteral("Офис"));
    const int customer = AddCustomer(data, QStringLiteral("Заказчик"));
    // The settings' default place and customer must appear in a new job.
    data.Settings().DefaultPlace = place;
    data.Settings().DefaultCustomer = customer;
    QString caption;
    TDateTime shownDate = 0;
    int shownPlace = 0, shownCustomer = 0;
    bool okAtOnce = false;
    // NewJobDialog blocks in the modal loop; the action reads the form, types a title and presses
    // OK.
    WhenModal<TFormEditJob>([&](TFormEditJob& form) {
        caption = form.windowTitle();
        shownDate = form.DBdtpDateJob->Value();
        shownPlace = form.DBLookupComboboxEhPlace->Id();
        shownCustomer = form.DBLookupComboboxEhCustomer->Id();
        okAtOnce = form.ButtonOk()->isEnabled();
        QTest::keyClicks(form.EditPlanJob, QStringLiteral("Call the bank"));
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // A new job for 14 March.
    const int id = NewJobDialog(data, nullptr, jemNew, 0, EncodeDate(2026, 3, 14), 0);
    QCOMPARE(caption, QStringLiteral("Новое дело"));
    QCOMPARE(shownDate, EncodeDate(2026, 3, 14));
    QCOMPARE(shownPlace, place);
    QCOMPARE(shownCustomer, customer);
    // OK is enabled at once for a new job, unlike an unchanged existing one.
    QVERIFY(okAtOnce);
    QVERIFY(id > 0);
    TJob stored(data, id);
    QCOMPARE(stored.Load(), id);
    QCOMPARE(stored.PlanJob, QStringLiteral("Call the bank"));
    QCOMPARE(stored.JobDate, EncodeDate(2026, 3, 14));
    // The setting date is the date part of the fixed clock, T rather than T + 8:00.
    QCOMPARE(stored.JobSettingDate, T);
    QCOMPARE(stored.FIDJobPlace, place);
    QCOMPARE(stored.FidCustomer, customer);
    // Saving by OK asks no question.
    QVERIFY(home.Prompt.Questions.isEmpty());
}

void TestFormEditJob::newJobForTaskTakesTaskValues() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = AddCustomer(data, QStringLiteral("Заказчик"));
    TTask task(data);
    task.NameTask = QStringLiteral("Отчёт");
    task.Note = QStringLiteral("Квартальный");
    // 0.25 of a day is six hours, shown below as 06:00 in the plan field.
    task.Laboriousness = 0.25;
    task.FIDCustomer = customer;
    task.FIDPerson = AddPerson(data, QStringLiteral("Иванов"), customer);
    task.FIDProject = AddProject(data, QStringLiteral("Проект"), customer, 0);
    task.FIDExecutionplace = AddDictionaryRow(data, QStringLiteral("JobPlace"), QStringLiteral("Склад"));
    QVERIFY(task.Save() > 0);
    TJob job(data);
    job.FIDTask = task.ID;
    TFormEditJob form(data);
    // A job with only its task set is filled from that task.
    form.SetEditObject(&job);
    QCOMPARE(form.EditPlanJob->text(), task.NameTask);
    QCOMPARE(form.MemoPlanJobDescription->toPlainText(), task.Note);
    QCOMPARE(form.DateTimePickerTimePlan->text(), QStringLiteral("06:00"));
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), task.ID);
    QCOMPARE(form.DBLookupComboboxEhPerson->Id(), task.FIDPerson);
    QCOMPARE(form.DBLookupComboboxEhCustomer->Id(), customer);
    QCOMPARE(form.DBLookupComboboxEhProject->Id(), task.FIDProject);
    QCOMPARE(form.DBLookupComboboxEhPlace->Id(), task.FIDExecutionplace);
}

void TestFormEditJob::derivedJobPlan_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("basePlan");
    QTest::addColumn<int>("baseFact");
    QTest::addColumn<QString>("plan");
    // Planned in addition: the base plan of 3:00 is carried over whole.
    QTest::newRow("planned in addition") << int(jemPlanMore) << 180 << 60 << "03:00";
    // Divided: 3:00 planned less 1:00 spent leaves 2:00.
    QTest::newRow("divided, 3:00 with 1:00 spent") << int(jemDivide) << 180 << 60 << "02:00";
    // More spent than planned: the remainder stops at 0:00.
    QTest::newRow("divided, 1:00 with 1:30 spent") << int(jemDivide) << 60 << 90 << "00:00";
}

void TestFormEditJob::derivedJobPlan() {
    QFETCH(int, mode);
    QFETCH(int, basePlan);
    QFETCH(int, baseFact);
    QFETCH(QString, plan);
    TTestHome home;
    TdmMain& data = home.Data();
    const TJob base = SavedJob(data, basePlan, baseFact);
    TJob job(data);
    job.JobDate = T + 1;
    job.BaseJobId = base.ID;
    job.EditMode = qint8(mode);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    QCOMPARE(form.DateTimePickerTimePlan->text(), plan);
    QCOMPARE(form.EditPlanJob->text(), base.PlanJob);
    QCOMPARE(form.DBdtpDateJob->Value(), T + 1);
    // A derived job starts with no spent time and no result text.
    QCOMPARE(form.DateTimePickerTimeFact->text(), QStringLiteral("00:00"));
    QVERIFY(form.MemoMaked->toPlainText().isEmpty());
    QCOMPARE(form.EditMode(), mode);
}

void TestFormEditJob::modesShowTheirPanels_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("spent");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<bool>("fact");
    QTest::addColumn<bool>("factDate");
    QTest::addColumn<bool>("factButton");
    // New job: plan panel and fact button shown, fact panel hidden.
    QTest::newRow("new job") << int(jemNew) << 0 << int(jemNew) << true << false << false << true;
    // A new job that already has spent time is shown in full mode.
    QTest::newRow("new job with spent time") << int(jemNew) << 30 << int(jemFull) << true << true << false << false;
    QTest::newRow("full") << int(jemFull) << 0 << int(jemFull) << true << true << false << false;
    // Spent mode: the plan panel is hidden, the title is read-only, and focus goes to chbClose
    // instead of the title.
    QTest::newRow("spent time") << int(jemSpent) << 30 << int(jemSpent) << false << true << true << false;
}

void TestFormEditJob::modesShowTheirPanels() {
    QFETCH(int, mode);
    QFETCH(int, spent);
    QFETCH(int, shown);
    QFETCH(bool, plan);
    QFETCH(bool, fact);
    QFETCH(bool, factDate);
    QFETCH(bool, factButton);
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.TimeFactExecution = spent * kOneMinute;
    job.EditMode = qint8(mode);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    form.show();
    QCOMPARE(form.EditMode(), shown);
    QCOMPARE(form.PanelPlan->isVisible(), plan);
    QCOMPARE(form.PanelFact->isVisible(), fact);
    QCOMPARE(form.DBdtpJobDatefact->isVisible(), factDate);
    QCOMPARE(form.BitBtnFact->isVisible(), factButton);
    QCOMPARE(form.EditPlanJob->isReadOnly(), shown == jemSpent);
    QCOMPARE(form.DateTimePickerTimePlan->isEnabled(), shown != jemSpent);
    QCOMPARE(form.focusWidget(), shown == jemSpent ? static_cast<QWidget*>(form.chbClose) : form.EditPlanJob);
}

void TestFormEditJob::reminderRepeatAndCompletionRules() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // With no start and no plan, reminder and periodicity are disabled.
    QVERIFY(!form.CheckBoxRemind->isEnabled());
    QVERIFY(!form.ActionPeriodicity->isEnabled());

    TypeTime(form.dtpTimePlanStart, QStringLiteral("0900"));
    QCOMPARE(FormatClock(form.dtpTimePlanStart->Value()), QStringLiteral("09:00"));
    TypeDuration(form.DateTimePickerTimePlan, QStringLiteral("0130"));
    // Moving focus away takes the typed values over.
    form.EditPlanJob->setFocus();
    QVERIFY(form.CheckBoxRemind->isEnabled());
    QVERIFY(form.ActionPeriodicity->isEnabled());
    QTest::mouseClick(form.CheckBoxRemind, Qt::LeftButton);
    QVERIFY(form.ComboBoxRemind->isVisible());

    // A plan of 0:00 disables the reminder, unchecks it and hides its combo.
    TypeDuration(form.DateTimePickerTimePlan, QStringLiteral("0000"));
    form.EditPlanJob->setFocus();
    QVERIFY(!form.CheckBoxRemind->isEnabled());
    QVERIFY(!form.CheckBoxRemind->isChecked());
    QVERIFY(!form.ComboBoxRemind->isVisible());

    TypeDuration(form.DateTimePickerTimePlan, QStringLiteral("0130"));
    QTest::mouseClick(form.BitBtnFact, Qt::LeftButton);
    QVERIFY(form.PanelFact->isVisible());
    // chbClose copies the plan, 1:30, into the spent field.
    QTest::mouseClick(form.chbClose, Qt::LeftButton);
    QCOMPARE(form.DateTimePickerTimeFact->text(), QStringLiteral("01:30"));
}

void TestFormEditJob::projectFillsPersonCustomerAndImportance_data() {
    QTest::addColumn<bool>("withTask");
    QTest::newRow("importance from the project") << false;
    QTest::newRow("the chosen task's importance wins") << true;
}

void TestFormEditJob::projectFillsPersonCustomerAndImportance() {
    QFETCH(bool, withTask);
    TTestHome home;
    TdmMain& data = home.Data();
    const int high = AddImportance(data, QStringLiteral("Высокий"), 10);
    const int low = AddImportance(data, QStringLiteral("Низкий"), 1);
    const int customer = AddCustomer(data, QStringLiteral("Заказчик"));
    // The person has no customer, so the customer below comes from the project.
    const int person = AddPerson(data, QStringLiteral("Петров"), 0);
    const int project = AddProject(data, QStringLiteral("Проект"), customer, person, low);
    TTask task(data);
    task.NameTask = QStringLiteral("Задача");
    task.FIDImportance = high;
    task.Save();
    TJob job(data);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    // A task chosen first keeps its importance when the project is chosen afterwards.
    if (withTask) Choose(form.DBLookupComboboxEhTask, task.ID);
    Choose(form.DBLookupComboboxEhProject, project);
    QCOMPARE(form.DBLookupComboboxEhPerson->Id(), person);
    QCOMPARE(form.DBLookupComboboxEhCustomer->Id(), customer);
    QCOMPARE(form.DBLookupComboboxEhImportance->Id(), withTask ? high : low);
}

void TestFormEditJob::taskWithSubtasksIsRefused() {
    TTestHome home;
    TdmMain& data = home.Data();
    TTask parent(data);
    parent.NameTask = QStringLiteral("Parent");
    parent.Save();
    TTask child(data);
    child.NameTask = QStringLiteral("Child");
    child.FIDParentTask = parent.ID;
    child.Save();
    TJob job(data);
    job.FIDTask = child.ID;
    TFormEditJob form(data);
    form.SetEditObject(&job);
    // Choosing a task that has subtasks is refused with a message, and the field keeps the
    // previous task.
    Choose(form.DBLookupComboboxEhTask, parent.ID);
    QCOMPARE(home.Prompt.Messages, QStringList{QStringLiteral("Задача, имеющая подчиненные задачи, не может быть выбрана")});
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), child.ID);
}

void TestFormEditJob::taskFieldChangesOnlyThroughTheChooser() {
    TTestHome home;
    TdmMain& data = home.Data();
    QList<int> tasks;
    for (const QString& name : {QStringLiteral("Отчёт"), QStringLiteral("Смета")}) {
        TTask task(data);
        task.NameTask = name;
        task.Save();
        tasks << task.ID;
    }
    QList<QPair<int, QString>> calls;
    // The chooser is replaced only while the form is built and shown, then restored; the calls
    // recorded below happen after that, so the form keeps the function it took then.
    const TJobEditorChoosers saved = JobEditorChoosers();
    JobEditorChoosers().Task = [&](int currentId, const QString& filter) {
        calls << qMakePair(currentId, filter);
        // Always answers with the second task.
        return tasks[1];
    };
    TJob job(data);
    job.FIDTask = tasks[0];
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));
    JobEditorChoosers() = saved;
    TLookupEdit* field = form.DBLookupComboboxEhTask;
    QVERIFY(field->ButtonChoose->isVisible());

    field->Combo->setFocus();
    QTest::mouseClick(field->Combo, Qt::LeftButton);
    QTest::keyClick(field->Combo, Qt::Key_Down);
    // Neither a click nor the Down key opens the list or changes the task, and the chooser is not
    // called.
    QVERIFY(!field->Combo->view()->isVisible());
    QCOMPARE(field->Id(), tasks[0]);
    QVERIFY(calls.isEmpty());

    // Typing a letter calls the chooser with the current task and the letter as filter.
    TypeText(field->Combo, QStringLiteral("с"));
    QCOMPARE(calls, (QList<QPair<int, QString>>{{tasks[0], QStringLiteral("с")}}));
    QCOMPARE(field->Id(), tasks[1]);
    // Ctrl+Delete clears the task to 0.
    QTest::keyClick(field->Combo, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(field->Id(), 0);
    // F4 calls the chooser with no current task and an empty filter.
    QTest::keyClick(field->Combo, Qt::Key_F4);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[1].first, 0);
    QVERIFY(calls[1].second.isEmpty());
    QCOMPARE(field->Id(), tasks[1]);
    form.SetModified(false);
}

void TestFormEditJob::taskChangeKeepsOrClearsTheTask_data() {
    QTest::addColumn<bool>("deleted");
    QTest::newRow("renamed task stays chosen") << false;
    QTest::newRow("deleted task is cleared") << true;
}

void TestFormEditJob::taskChangeKeepsOrClearsTheTask() {
    QFETCH(bool, deleted);
    TTestHome home;
    TdmMain& data = home.Data();
    TTask task(data);
    task.NameTask = QStringLiteral("Old name");
    task.Save();
    TJob job = SavedJob(data, 60, 0);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    Choose(form.DBLookupComboboxEhTask, task.ID);
    // Cleared after choosing, so the check below shows that the broadcast alone does not mark the
    // form modified.
    form.SetModified(false);
    if (deleted) {
        data.DeleteTaskById(task.ID);
    } else {
        task.NameTask = QStringLiteral("New name");
        task.Save();
    }
    // The form reloads the task lookup: a renamed task stays chosen with its new text, a deleted
    // one is cleared to 0.
    TChangeEvent::Broadcast(WM_TASK_CHANGED, task.ID, 0);
    QCOMPARE(form.DBLookupComboboxEhTask->Id(), deleted ? 0 : task.ID);
    if (!deleted) QCOMPARE(form.DBLookupComboboxEhTask->Combo->currentText(), QStringLiteral("New name"));
    QVERIFY(!form.Modified());
}

void TestFormEditJob::closingModifiedEditorAsks() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job = SavedJob(data, 60, 0);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    form.show();
    // An existing job that is unchanged starts with OK disabled.
    QVERIFY(!form.ButtonOk()->isEnabled());
    QTest::keyClicks(form.EditPlanJob, QStringLiteral(" today"));
    // Cancel to the save question leaves the form open.
    home.Prompt.Answers.push_back(TMsgButton::Cancel);
    QTest::mouseClick(form.ButtonClose(), Qt::LeftButton);
    QCOMPARE(home.Prompt.Questions, QStringList{QStringLiteral("Данные были изменены, сохранить?")});
    QVERIFY(form.isVisible());
}

void TestFormEditJob::invalidDurationKeepsDialogOpen_data() {
    QTest::addColumn<bool>("spentField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    // Minutes above 59 and hours above 23 are refused with their own reasons.
    QTest::newRow("planned 1:60") << false << "0160" << "в минутах должно быть указано не более 59 минут";
    QTest::newRow("spent 0:75") << true << "0075" << "в минутах должно быть указано не более 59 минут";
    QTest::newRow("planned 24:00") << false << "2400" << "в часах должно быть указано не более 23 часов";
}

void TestFormEditJob::invalidDurationKeepsDialogOpen() {
    QFETCH(bool, spentField);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.EditMode = jemFull;
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));
    QTest::keyClicks(form.EditPlanJob, QStringLiteral("Job"));
    TypeDuration(spentField ? form.DateTimePickerTimeFact : form.DateTimePickerTimePlan, typed);
    // Queued in case a question follows the error.
    home.Prompt.Answers.push_back(TMsgButton::Cancel);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QCOMPARE(home.Prompt.Errors, QStringList{QStringLiteral("Ошибка при преобразовании времени (") + reason + QLatin1Char(')')});
    QVERIFY(form.isVisible());
    QVERIFY(form.Modified());
    // Nothing was written.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 0);
}

void TestFormEditJob::typedTimesAreTakenAsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("focus");  // how the field is reached
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // once the field is left
    QTest::addColumn<QString>("reason");  // why the save is refused; empty: it is saved

    // Whatever the caret position after a click or Tab, the typed digits replace the whole value.
    QTest::newRow("start, one click at the end") << "start" << "click at the end" << "1530" << "15:30" << "";
    QTest::newRow("start, one click at the beginning") << "start" << "click at the beginning" << "0905" << "09:05" << "";
    // Three digits read as H:MM, so "930" becomes 09:30.
    QTest::newRow("start, Tab") << "start" << "tab" << "930" << "09:30" << "";
    QTest::newRow("start with a colon") << "start" << "click at the end" << "7:45" << "07:45" << "";
    // A refused value stays as typed even after the field is left.
    QTest::newRow("start 25:99 is refused") << "start" << "click at the end" << "2599" << "2599"
                                            << "в часах должно быть указано не более 23 часов";
    QTest::newRow("start 12:75 is refused") << "start" << "tab" << "12:75" << "12:75"
                                            << "в минутах должно быть указано не более 59 минут";
    QTest::newRow("plan 0:30") << "plan" << "click at the end" << "0:30" << "00:30" << "";
    // "145" becomes 01:45.
    QTest::newRow("plan 145") << "plan" << "click at the beginning" << "145" << "01:45" << "";
    QTest::newRow("spent, one click") << "fact" << "click at the end" << "0120" << "01:20" << "";
    QTest::newRow("spent 24:00 is refused") << "fact" << "tab" << "2400" << "2400"
                                            << "в часах должно быть указано не более 23 часов";
}

void TestFormEditJob::typedTimesAreTakenAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job = SavedJob(data, 60, 0);
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));
    TTypedTimeEdit* edit = field == QLatin1String("start")  ? form.dtpTimePlanStart
                           : field == QLatin1String("plan") ? static_cast<TTypedTimeEdit*>(form.DateTimePickerTimePlan)
                                                            : form.DateTimePickerTimeFact;
    if (focus == QLatin1String("tab")) {
        edit->setFocus(Qt::TabFocusReason);
    } else {
        // Four pixels from the right end or three from the left.
        const int x = focus == QLatin1String("click at the end") ? edit->width() - 4 : 3;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    }
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, typed);
    // Leaving the field reformats the typed text.
    form.EditPlanJob->setFocus();
    QTEST(edit->text(), "shown");

    QFETCH(QString, reason);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    TJob stored(data, job.ID);
    QCOMPARE(stored.Load(), job.ID);
    // On a refusal the error is reported, the form stays open, the field keeps the typed text and
    // the stored values stay as saved.
    if (!reason.isEmpty()) {
        QCOMPARE(home.Prompt.Errors, QStringList{QStringLiteral("Ошибка при преобразовании времени (") + reason + QLatin1Char(')')});
        QVERIFY(form.isVisible());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(FormatClock(stored.TimePlanStart), QStringLiteral("09:00"));
        QCOMPARE(FormatDuration(stored.TimePlanExecution), QStringLiteral("01:00"));
        QCOMPARE(FormatDuration(stored.TimeFactExecution), QStringLiteral("00:00"));
        form.SetModified(false);
        return;
    }
    QVERIFY(home.Prompt.Errors.isEmpty());
    QFETCH(QString, shown);
    const TDateTime value = field == QLatin1String("start")  ? stored.TimePlanStart
                            : field == QLatin1String("plan") ? stored.TimePlanExecution
                                                             : stored.TimeFactExecution;
    // FormatDuration shows the start as HH:MM too.
    QCOMPARE(FormatDuration(value), shown);
}

void TestFormEditJob::reminderAvailableWhileTimesAreTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // before the field is left
    // Before the field is left the text stays as typed.
    QTest::newRow("plan 0:30 after select-all") << "plan" << "0:30" << "0:30";
    QTest::newRow("start 15:30 after one click") << "start" << "1530" << "1530";
}

void TestFormEditJob::reminderAvailableWhileTimesAreTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    TTestHome home;
    TdmMain& data = home.Data();
    const bool plan = field == QLatin1String("plan");
    TJob job = SavedJob(data, plan ? 0 : 60, 0);
    // For the start row the stored start is cleared, so the reminder is disabled until a start is
    // typed; the plan row starts with a plan of 0.
    if (!plan) {
        job.TimePlanStart = 0;
        QVERIFY(data.SaveJob(job) > 0);
    }
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));
    QVERIFY(!form.CheckBoxRemind->isEnabled());
    TTypedTimeEdit* edit = plan ? static_cast<TTypedTimeEdit*>(form.DateTimePickerTimePlan) : form.dtpTimePlanStart;
    if (plan) {
        edit->setFocus();
        edit->selectAll();
    } else {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    }
    QTest::keyClicks(edit, typed);
    QVERIFY(edit->hasFocus());
    QTEST(edit->text(), "shown");
    // The next box the user reaches for is ready before the field is left.
    QVERIFY(form.CheckBoxRemind->isEnabled());
    QTest::mouseClick(form.CheckBoxRemind, Qt::LeftButton);
    QVERIFY(form.CheckBoxRemind->isChecked());
    form.SetModified(false);
}

void TestFormEditJob::refusedSaveKeepsWhatWasTyped() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.EditMode = jemNew;
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));
    QTest::keyClicks(form.EditPlanJob, QStringLiteral("Call the bank"));
    // Writes are refused, so the save by OK fails with a read-only error.
    RefuseWritesOfConnection(data, true);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY2(home.Prompt.Errors[0].contains(QStringLiteral("только для чтения")), qPrintable(home.Prompt.Errors[0]));
    // The error has been told: "OK" does not go on to ask whether to save what just failed to save.
    QVERIFY(home.Prompt.Questions.isEmpty());
    QVERIFY(form.isVisible());
    QVERIFY(form.Modified());
    QCOMPARE(form.EditPlanJob->text(), QStringLiteral("Call the bank"));

    // Writes allowed again: OK now saves and closes the form as accepted.
    RefuseWritesOfConnection(data, false);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(data.SelectValue(QStringLiteral("select PlanJob from Job")).toString(), QStringLiteral("Call the bank"));
}

void TestFormEditJob::unlistedLinkSurvivesASave() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int archived = AddDictionaryRow(data, QStringLiteral("KindJob"), QStringLiteral("--Встречи"));
    TJob job = SavedJob(data, 60, 0);
    job.FIDKindJob = archived;
    QVERIFY(data.SaveJob(job) > 0);
    // Read raw from the table, so an empty link shows as null.
    const auto storedKind = [&data, &job] { return data.SelectValue("select FIDKindJob from Job where IDJob=?", {job.ID}); };

    TFormEditJob form(data);
    form.SetEditObject(&job);
    form.show();
    // The archived category is not offered, yet the job keeps it.
    QCOMPARE(form.DBLookupComboboxEhKindJob->Combo->findData(archived), -1);
    QTest::keyClicks(form.EditPlanJob, QStringLiteral(" today"));
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    QCOMPARE(storedKind().toInt(), archived);

    // Choosing the empty entry clears it.
    Choose(form.DBLookupComboboxEhKindJob, 0);
    // After the empty entry is chosen the column is stored as null, not 0.
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    QVERIFY(storedKind().isNull());
}

void TestFormEditJob::typedValuesWaitForTheFieldToBeLeft() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job = SavedJob(data, 60, 0);
    job.JobDate = T + 12;
    job.JobSettingDate = T + 8;
    job.TimePlanStart = EncodeTime(10, 0);
    job.RemindFor = 2;
    QVERIFY(data.SaveJob(job) > 0);
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));

    // "08": after the first digit the start reads 00:00, which allows no reminder.
    TypeTime(form.dtpTimePlanStart, QStringLiteral("08"));
    // While typing, the start reads 00:00 after the first digit; the reminder stays checked
    // because changes wait until the field is left.
    QVERIFY(form.CheckBoxRemind->isChecked());
    // "12" into the day of "Поставлена": after the first digit it reads the 1st.
    form.DBdtpSettingsDate->setFocus();
    form.DBdtpSettingsDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(form.DBdtpSettingsDate, QStringLiteral("12"));
    // While the field is still focused, the job date is unchanged.
    QCOMPARE(form.DBdtpDateJob->Value(), T + 12);
    form.EditPlanJob->setFocus();
    // T is the 2nd, so the 12th is T + 10; once the field is left, the job date reads T + 10 as
    // well.
    QCOMPARE(form.DBdtpDateJob->Value(), T + 10);

    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    TJob stored(data, job.ID);
    QCOMPARE(stored.Load(), job.ID);
    QCOMPARE(FormatClock(stored.TimePlanStart), QStringLiteral("08:00"));
    QCOMPARE(stored.RemindFor, 2);
    QCOMPARE(stored.JobSettingDate, T + 10);
    // Both the setting date and the job date are stored as T + 10, and the start as 08:00 with the
    // reminder kept.
    QCOMPARE(stored.JobDate, T + 10);
}

void TestFormEditJob::halfTypedPlanKeepsImportanceAndReminder() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int high = AddImportance(data, QStringLiteral("Высокий"), 3);
    TJob job = SavedJob(data, 60, 0);
    job.FidImportance = high;
    job.RemindFor = 2;
    QVERIFY(data.SaveJob(job) > 0);
    TFormEditJob form(data);
    QVERIFY(ShowEditor(form, job));

    // A lone "2" is left unfinished: importance and reminder must survive leaving the field.
    TypeDuration(form.DateTimePickerTimePlan, QStringLiteral("2"));
    form.EditPlanJob->setFocus();
    QCOMPARE(form.DBLookupComboboxEhImportance->Id(), high);
    QVERIFY(form.CheckBoxRemind->isChecked());
    TypeDuration(form.DateTimePickerTimePlan, QStringLiteral("0200"));
    form.EditPlanJob->setFocus();
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);

    TJob stored(data, job.ID);
    QCOMPARE(stored.Load(), job.ID);
    QCOMPARE(FormatDuration(stored.TimePlanExecution), QStringLiteral("02:00"));
    QCOMPARE(stored.FidImportance, high);
    // After the complete 02:00 is saved, importance and reminder are kept as they were.
    QCOMPARE(stored.RemindFor, 2);
}

QTEST_MAIN(TestFormEditJob)
#include "tst_formeditjob.moc"
