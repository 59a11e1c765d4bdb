/*
 * Loads a task record into the editor's controls, writes the controls back on save, and passes
 * change notifications on to the lookups and the lower list. LoadFromObject first fills in
 * defaults for a new task. It takes them from the settings, then from the source job, then from
 * the parent task. It then fills the controls and applies the enabling and priority rules while
 * FLoading and FLoadingData are set, so the rule handlers stay quiet. SaveToObject checks the
 * planned completion date and parses the effort before copying the controls into the task. It
 * saves the task and only then enables the jobs and subtasks actions.
 */
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "editors/widgets/ReferenceLookups.h"
#include "editors/widgets/FormEditTask.h"
#include "ui/widgets/LookupEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "model/Job.h"
#include "model/Task.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"
#include "ui/widgets/ChangeEvent.h"

// The edit object is taken to be a TTask; the static_cast does not check it.
TTask* TFormEditTask::Task() const { return static_cast<TTask*>(EditObject()); }

void TFormEditTask::LoadFromObject() {
    // Both flags are set before any control is filled. Handlers such as ParentChosen and
    // FactCompletionChanged return early on them, so filling the controls does not copy from the
    // parent or change the percent.
    FLoadingData = true;
    FLoading = true;
    TTask& task = *Task();
    // An ID of 0 marks a task that has not been stored yet.
    const bool isNew = task.ID == 0;
    if (isNew) PrepareNewTask(task);
    setWindowTitle(isNew ? QStringLiteral("Новая задача") : task.NameTask);
    FillControls(task);
    EnableCustomerByPerson();
    DerivePriority();
    ApplyEnablingRules();
    // Remembers the loaded deadline. CheckPlanCompletion skips a date equal to this, so leaving
    // the field unchanged after loading raises no message about the stored date.
    FCheckedPlanCompletion = DBdtpDatePlan->Value();
    TFormBaseEdit::LoadFromObject();
    // What was filled in from the parent or the job is not stored yet: closing asks about it.
    if (isNew && (task.FIDParentTask > 0 || task.SourceJobId > 0)) SetModified(true);
    // Cleared only after the rules and the base load have run, so every handler they set off still
    // sees the loading state.
    FLoading = false;
}

// Defaults are laid in layers, each overwriting the one before. Settings come first, then the
// source job when it loads, then the parent task. For example, a job with customer 5 and a parent
// with customer 7 leave customer 7, while the name stays the job's.
void TFormEditTask::PrepareNewTask(TTask& task) {
    task.FIDExecutionplace = Data().Settings().DefaultPlace;
    task.FIDCustomer = Data().Settings().DefaultCustomer;
    task.DateSettingDate = TClock::Today();
    if (task.SourceJobId != 0) {
        TJob job(Data(), task.SourceJobId);
        // When the job does not load, the defaults from the settings stay.
        if (job.Load() != 0) {
            task.NameTask = job.PlanJob;
            task.FIDImportance = job.FidImportance;
            task.FIDExecutionplace = job.FIDJobPlace;
            task.DateSettingDate = job.JobSettingDate;
            task.FIDPerson = job.FidPerson;
            task.FIDCustomer = job.FidCustomer;
            task.FIDProject = job.FidProject;
            task.Laboriousness = job.TimePlanExecution;
            task.Note = job.PlanJobDescription;
        }
    }
    if (task.FIDParentTask > 0) {
        const TQueryPtr parent = Data().OpenTasks(QString::number(task.FIDParentTask));
        // Only a single matching row is used; no row or several rows leave the fields as they are.
        if (parent->RecordCount() == 1) {
            task.FIDImportance = parent->AsInteger(QStringLiteral("FIDImportance"));
            task.FIDPerson = parent->AsInteger(QStringLiteral("FIDPerson"));
            task.FIDCustomer = parent->AsInteger(QStringLiteral("FIDCustomer"));
            task.FIDProject = parent->AsInteger(QStringLiteral("FIDProject"));
            // A subtask is named by the user: the parent's name would only have to be erased.
            task.Note = parent->AsString(QStringLiteral("Note"));
        }
    }
}

// Only copies values into the controls. It runs while FLoading is set, so the handlers that derive
// one field from another ignore the signals this causes.
void TFormEditTask::FillControls(const TTask& task) {
    EditName->setText(task.NameTask);
    DBdtpDateSetting->SetValue(task.DateSettingDate);
    DBdtpDatePlan->SetValue(task.DatePlanCompletion);
    // The effort is shown as hours text; StoreControls parses it back with ParseDuration.
    MELaboriousness->setText(FormatHours(task.Laboriousness));
    DBdtpDateFact->SetValue(task.DateFactCompletion);
    DBdtpPlanStart->SetValue(task.DatePlanStart);
    DBdtpFactStart->SetValue(task.DateFactStart);
    MemoNote->setPlainText(task.Note);
    sePercent->setValue(task.Percent);
    DBLookupComboboxEhPlace->SetId(task.FIDExecutionplace);
    EditResult->setText(task.Results);
    DBLookupComboboxEhTask->SetId(task.FIDParentTask);
    DBLookupComboboxEhPerson->SetId(task.FIDPerson);
    DBLookupComboboxEhCustomer->SetId(task.FIDCustomer);
    DBLookupComboboxEhImpotance->SetId(task.FIDImportance);
    DBLookupComboboxEhProject->SetId(task.FIDProject);
}

// The order matters. The date check may correct the date, the controls are copied only when the
// effort parses, and the base save runs only after the task itself has been saved.
bool TFormEditTask::SaveToObject() {
    TTask& task = *Task();
    // A date typed and saved without leaving the field is held to the same bounds; the message
    // has told where it went, and the user sees the corrected date before it is stored.
    if (CheckPlanCompletion()) return false;
    if (!StoreControls(task)) return false;
    if (task.Save() == 0) return false;
    // The task has an id now: its jobs and subtasks can be shown.
    ActionWork->setEnabled(true);
    ActionTasks->setEnabled(true);
    setWindowTitle(task.NameTask);
    return TFormBaseEdit::SaveToObject();
}

// The effort is parsed before any field is copied, so a bad effort leaves the task untouched and
// puts focus on the effort field.
bool TFormEditTask::StoreControls(TTask& task) {
    QString effortText = MELaboriousness->text();
    // Spaces are dropped before parsing; an empty text means no effort, stored as 0.
    effortText.remove(QLatin1Char(' '));
    QString error;
    const TDateTime effort = effortText.isEmpty() ? 0 : ParseDuration(effortText, error);
    // A non-empty error text is the only sign of a failed parse.
    if (!error.isEmpty()) {
        Data().Prompt().Error(QStringLiteral("Ошибка при преобразовании времени (") + error + QLatin1Char(')'));
        MELaboriousness->setFocus();
        return false;
    }
    task.NameTask = EditName->text();
    task.DateSettingDate = DBdtpDateSetting->Value();
    task.DatePlanCompletion = DBdtpDatePlan->Value();
    task.Laboriousness = effort;
    task.DateFactCompletion = DBdtpDateFact->Value();
    task.DatePlanStart = DBdtpPlanStart->Value();
    task.DateFactStart = DBdtpFactStart->Value();
    task.Note = MemoNote->toPlainText();
    task.Percent = sePercent->value();
    task.FIDExecutionplace = DBLookupComboboxEhPlace->Id();
    task.Results = EditResult->text();
    task.FIDParentTask = DBLookupComboboxEhTask->Id();
    task.FIDPerson = DBLookupComboboxEhPerson->Id();
    task.FIDCustomer = DBLookupComboboxEhCustomer->Id();
    task.FIDImportance = DBLookupComboboxEhImpotance->Id();
    task.FIDProject = DBLookupComboboxEhProject->Id();
    return true;
}

// Every change event is handled here and returns true, so the base class never sees one. Jobs are
// reloaded only when the jobs page is showing, and the tree gets the message only when the tasks
// page is showing.
bool TFormEditTask::event(QEvent* event) {
    if (event->type() == TChangeEvent::EventType()) {
        const auto* change = static_cast<TChangeEvent*>(event);
        RefreshLookup(change->Message);
        if (change->Message == WM_JOB_CHANGED && FLowerPage == lpJobs) FrameListJob->ReloadJobs();
        if (FLowerPage == lpTasks) FrameTaskTree->HandleMessage(change->Message, change->WParam, change->LParam);
        return true;
    }
    return TFormBaseEdit::event(event);
}

void TFormEditTask::RefreshLookup(int message) {
    // Only the task, person, project and customer lookups are refilled; place and importance are
    // not.
    TReferenceLookups{.Task = DBLookupComboboxEhTask,
                      .Person = DBLookupComboboxEhPerson,
                      .Project = DBLookupComboboxEhProject,
                      .Customer = DBLookupComboboxEhCustomer}
        .Refill(Data(), message);
}
