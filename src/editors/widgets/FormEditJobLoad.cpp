/*
 * Loads a job record into the job editor's controls and writes the controls back. LoadFromObject
 * sets FLoadingData first so the rule handlers stay quiet, fills a new job's defaults from its
 * task, a base job and the settings, sets the caption, copies the repeat rule into FRule, fills
 * the controls and picks the display mode. SaveToObject checks the three time fields through
 * StoreControls, saves through the data module, then updates the new and series state that the
 * panels and the repeat action depend on. Change events sent by other editors refill the task,
 * person, project and customer lookups.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include "editors/widgets/TypedTimeEdit.h"
#include <QTimer>

#include "ui/widgets/ChangeEvent.h"
#include "editors/widgets/ReferenceLookups.h"
#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/FormEditJob.h"
#include "ui/widgets/LookupEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "model/Job.h"
#include "repeat/PeriodicityText.h"
#include "storage/ChangeMessages.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"

namespace {

}  // namespace

// The edited object held by the base editor is taken to be a TJob; the static_cast checks nothing.
TJob* TFormEditJob::Job() const { return static_cast<TJob*>(EditObject()); }

// Order matters here. Defaults are applied before FillControls, and FRule is set before
// FillControls shows its text. ShowMode runs after EnableSeriesFields because the Fact button
// depends on FEditSeries.
void TFormEditJob::LoadFromObject() {
    FLoadingData = true;
    TJob& job = *Job();
    // An ID of 0 marks a job that is not yet in the base.
    FIsNew = job.ID == 0;
    FEditSeries = job.EditSeries;
    if (FIsNew) {
        ApplyNewJobDefaults(job);
        FChangeKind = CHANGE_CREATED;
    } else if (job.EditSeries) {
        // For a series edit, the job is passed to GetSeriesCurrentJob before any of its fields are
        // shown.
        Data().GetSeriesCurrentJob(job);
    }
    ShowCaption(job);
    FRule = job.RepeatRule;
    FillControls(job);
    EnableSeriesFields();
    // A job with recorded fact time opens in full mode unless it was opened to record time spent.
    // Example: jemNew with TimeFactExecution 0.5 opens as jemFull, while jemSpent with 0.5 stays
    // jemSpent.
    ShowMode(job.TimeFactExecution > 0 && job.EditMode != jemSpent ? int(jemFull) : int(job.EditMode));
    // Importance is taken from the linked task, project, customer or person only when the new job
    // has none of its own.
    if (FIsNew && DBLookupComboboxEhImportance->Id() == 0) ApplyDefaultImportance();
    UpdateReminder();
    UpdatePeriodicityAction();
    TFormBaseEdit::LoadFromObject();
    // A new job counts as modified at once, so the dialog treats it as unsaved even if nothing is
    // typed.
    if (FIsNew) SetModified(true);
}

// Fills a new job in three stages, each overriding the one before where it writes. First come the
// chosen task's row, then a base job copied whole, then the settings' place and customer wherever
// these are still 0.
void TFormEditJob::ApplyNewJobDefaults(TJob& job) {
    if (job.FIDTask != 0)
        if (const TMyQuery* task = DBLookupComboboxEhTask->RowOf(job.FIDTask)) {
            job.FidPerson = task->AsInteger(QStringLiteral("FIDPerson"));
            job.FidCustomer = task->AsInteger(QStringLiteral("FIDCustomer"));
            job.FidProject = task->AsInteger(QStringLiteral("FIDProject"));
            job.PlanJob = task->AsString(QStringLiteral("NameTask"));
            job.PlanJobDescription = task->AsString(QStringLiteral("Note"));
            job.TimePlanExecution = task->AsFloat(QStringLiteral("Laboriousness"));
            // The task's place is used only when the job has no place yet and the task names one.
            if (job.FIDJobPlace == 0 && task->AsInteger(QStringLiteral("FIDExecutionplace")) != 0)
                job.FIDJobPlace = task->AsInteger(QStringLiteral("FIDExecutionplace"));
        }
    if (job.BaseJobId != 0) {
        TJob base(Data(), job.BaseJobId);
        // If Load returns 0, the job keeps what the task gave it.
        if (base.Load() != 0) {
            // The job date given by the caller survives Assign; every other field comes from the
            // base job.
            const TDateTime date = job.JobDate;
            job.Assign(base);
            job.JobDate = date;
            // Example for jemDivide: a base with plan 2.0 and fact 0.5 gives 1.5. A base with fact
            // 2.5 gives 0, so the new plan never goes negative.
            if (job.EditMode == jemDivide)
                job.TimePlanExecution = base.TimePlanExecution > base.TimeFactExecution
                                            ? base.TimePlanExecution - base.TimeFactExecution
                                            : 0;
            // The copy is cut off from the base's repetition and fact: it has no periodicity, no
            // rule start, no time spent, is not completed and has no work text.
            job.FidPeriodicity = 0;
            job.Modified = 0;
            job.RepeatRule.DateBegin = 0;
            job.TimeFactExecution = 0;
            job.Completed = false;
            job.Maked.clear();
        }
    }
    if (job.FIDJobPlace == 0) job.FIDJobPlace = Data().Settings().DefaultPlace;
    if (job.FidCustomer == 0) job.FidCustomer = Data().Settings().DefaultCustomer;
}

void TFormEditJob::ShowCaption(const TJob& job) {
    if (FIsNew) {
        setWindowTitle(QStringLiteral("Новое дело"));
        return;
    }
    QString caption = job.PlanJob;
    // A saved job with a rule start is captioned by whether the whole series or one copy is being
    // edited. A job without one shows its name alone.
    if (job.RepeatRule.DateBegin > 0)
        caption += job.EditSeries ? QStringLiteral(" - ряд дел") : QStringLiteral(" - копия дела из последовательности");
    setWindowTitle(caption);
}

void TFormEditJob::FillControls(const TJob& job) {
    DBdtpSettingsDate->SetValue(job.JobSettingDate);
    DBdtpDateJob->SetValue(job.JobDate);
    // The fact date control starts from the job date. Only spent mode shows it and uses it on
    // save.
    DBdtpJobDatefact->SetValue(job.JobDate);
    EditPlanJob->setText(job.PlanJob);
    DateTimePickerTimePlan->SetDuration(job.TimePlanExecution);
    dtpTimePlanStart->SetValue(job.TimePlanStart);
    chbStartTimePlanisPlan->setChecked(job.TimePlanStartisPlan);
    chbShowInWorkDay->setChecked(job.NotShowInWorkDay);
    CheckBoxRemind->setChecked(job.RemindFor > 0);
    // RemindFor counts from 1 while combo indices count from 0. A value of 0 means no reminder and
    // leaves the combo empty (index -1). Example: RemindFor 3 selects index 2.
    ComboBoxRemind->setCurrentIndex(job.RemindFor > 0 ? job.RemindFor - 1 : -1);
    MemoPlanJobDescription->setPlainText(job.PlanJobDescription);
    DBLookupComboboxEhTask->SetId(job.FIDTask);
    DBLookupComboboxEhProject->SetId(job.FidProject);
    DBLookupComboboxEhPerson->SetId(job.FidPerson);
    DBLookupComboboxEhCustomer->SetId(job.FidCustomer);
    DBLookupComboboxEhImportance->SetId(job.FidImportance);
    DBLookupComboboxEhPlace->SetId(job.FIDJobPlace);
    DBLookupComboboxEhKindJob->SetId(job.FIDKindJob);
    chbClose->setChecked(job.Completed);
    DateTimePickerTimeFact->SetDuration(job.TimeFactExecution);
    MemoMaked->setPlainText(job.Maked);
    CheckBoxAddPlan->setChecked(job.PlanMore);
    LabelPeriodicity->setText(PeriodicityText(FRule));
}

// While a whole series is edited, the fact fields and the task link are locked.
void TFormEditJob::EnableSeriesFields() {
    PanelFact->setEnabled(!FEditSeries);
    DBLookupComboboxEhTask->setEnabled(!FEditSeries);
}

// The plan panel is hidden only in spent mode, and the fact panel is shown in full and spent
// modes. The Fact button appears in the other modes unless a series is edited. In spent mode the
// name-panel fields stay visible but become read-only or disabled. UpdateReminder runs last
// because it reads FEditMode.
void TFormEditJob::ShowMode(int mode) {
    FEditMode = mode;
    const bool spent = mode == jemSpent;
    PanelPlan->setVisible(!spent);
    PanelFact->setVisible(mode == jemFull || spent);
    DBdtpJobDatefact->setVisible(spent);
    BitBtnFact->setVisible(mode != jemFull && !spent && !FEditSeries);
    EditPlanJob->setReadOnly(spent);
    MemoPlanJobDescription->setReadOnly(spent);
    for (QWidget* widget : std::initializer_list<QWidget*>{DateTimePickerTimePlan, DBdtpDateJob, dtpTimePlanStart,
                                                           chbStartTimePlanisPlan, chbShowInWorkDay, ComboBoxRemind})
        widget->setEnabled(!spent);
    UpdateReminder();
}

// Returns false and keeps the dialog open when a time field does not parse or the data module
// reports a failed save.
bool TFormEditJob::SaveToObject() {
    TJob& job = *Job();
    if (!StoreControls(job)) return false;
    // A new job given a repeat rule is saved as a series.
    if (FIsNew && job.RepeatRule.DateBegin > 0) job.EditSeries = true;
    const int id = Data().SaveJob(job);
    // A save the base refused has been reported; the dialog stays open with what was typed.
    if (id == 0 && Data().SaveJobFailed()) return false;
    if (id == 0 && !FIsNew) {
        // The repetition was removed from the whole series: the series and this job are gone, and
        // the dialog has nothing left to edit. A further save would bring back a job of no series.
        SetModified(false);
        FCloseResult = QDialog::Accepted;
        // Closing waits for the event loop, so this save returns first. The check skips closing if
        // the dialog has been hidden by then.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) TryClose();
        });
        return true;
    }
    // After a successful save the job is no longer new, so the locks and the repeat action are
    // recomputed for its current series state.
    FIsNew = false;
    FEditSeries = job.EditSeries;
    EnableSeriesFields();
    UpdatePeriodicityAction();
    const bool saved = TFormBaseEdit::SaveToObject();
    // Only the first save creates the job; later saves of this dialog change it.
    FChangeKind = CHANGE_SAVED;
    return saved;
}

// All three times are parsed before any field is written, so a bad value leaves the job unchanged
// and the first failing field gets the focus.
bool TFormEditJob::StoreControls(TJob& job) {
    QString error;
    TDateTime times[3] = {};
    TTypedTimeEdit* const edits[3] = {DateTimePickerTimePlan, dtpTimePlanStart, DateTimePickerTimeFact};
    for (int i = 0; i < 3; ++i) {
        times[i] = edits[i]->Value(error);
        if (!error.isEmpty()) {
            Data().Prompt().Error(QStringLiteral("Ошибка при преобразовании времени (") + error + QLatin1Char(')'));
            edits[i]->setFocus();
            return false;
        }
    }
    job.JobSettingDate = DBdtpSettingsDate->Value();
    job.PlanJob = EditPlanJob->text();
    job.TimePlanExecution = NormaliseTime(times[0]);
    // In spent mode the date comes from the fact date control instead of the plan date.
    job.JobDate = (FEditMode == jemSpent ? DBdtpJobDatefact : DBdtpDateJob)->Value();
    job.TimePlanStart = NormaliseTime(times[1]);
    job.TimePlanStartisPlan = chbStartTimePlanisPlan->isChecked();
    job.NotShowInWorkDay = chbShowInWorkDay->isChecked();
    // This maps the index back to RemindFor: index 2 stores 3, and an unchecked box or no
    // selection stores 0.
    job.RemindFor = CheckBoxRemind->isChecked() && ComboBoxRemind->currentIndex() >= 0 ? ComboBoxRemind->currentIndex() + 1 : 0;
    job.PlanJobDescription = MemoPlanJobDescription->toPlainText();
    job.FIDTask = DBLookupComboboxEhTask->Id();
    job.FidProject = DBLookupComboboxEhProject->Id();
    job.FidPerson = DBLookupComboboxEhPerson->Id();
    job.FidCustomer = DBLookupComboboxEhCustomer->Id();
    job.FidImportance = DBLookupComboboxEhImportance->Id();
    job.FIDJobPlace = DBLookupComboboxEhPlace->Id();
    job.FIDKindJob = DBLookupComboboxEhKindJob->Id();
    job.Completed = chbClose->isChecked();
    job.TimeFactExecution = NormaliseTime(times[2]);
    job.Maked = MemoMaked->toPlainText();
    job.PlanMore = CheckBoxAddPlan->isChecked();
    job.RepeatRule = FRule;
    return true;
}

void TFormEditJob::showEvent(QShowEvent* event) {
    TFormBaseEdit::showEvent(event);
    // Only shows that are not spontaneous move the focus: spent mode focuses the close box, and
    // every other mode focuses the job name.
    if (!event->spontaneous()) (FEditMode == jemSpent ? static_cast<QWidget*>(chbClose) : EditPlanJob)->setFocus();
}

bool TFormEditJob::event(QEvent* event) {
    // Change notices arrive as a custom event type. They are consumed here and not passed on to
    // the base.
    if (event->type() == TChangeEvent::EventType()) {
        RefreshLookup(static_cast<TChangeEvent*>(event)->Message);
        return true;
    }
    return TFormBaseEdit::event(event);
}

void TFormEditJob::RefreshLookup(int message) {
    // Only the task, person, project and customer lookups are refilled for the message; place,
    // kind and importance are left as they are.
    TReferenceLookups{.Task = DBLookupComboboxEhTask,
                      .Person = DBLookupComboboxEhPerson,
                      .Project = DBLookupComboboxEhProject,
                      .Customer = DBLookupComboboxEhCustomer}
        .Refill(Data(), message);
}
