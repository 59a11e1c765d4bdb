/*
 * Reacts to edits in the job editor. Choosing a task, project or person fills the dependent
 * lookups and importance, and the time fields decide whether the reminder and repeat action are
 * available. When a required field of a series is left empty, the editor says so. Each handler
 * returns at once while FLoadingData is set, so filling the controls sets off no cascades.
 * FReportingLeave keeps a message box, which moves the focus itself, from re-entering the leave
 * handlers.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/FormEditJob.h"
#include "ui/widgets/LookupEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "repeat/PeriodicityText.h"
#include "repeat/widgets/FormPeriodicity.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

namespace {

// A value of 0 means no start time is set.
TDateTime StartTimeOf(const TTypedTimeEdit* edit) { return edit->Value(); }

}  // namespace

// The first linked row with a nonzero importance wins, in the order task, project, customer,
// person. If none has one, the current importance is kept.
void TFormEditJob::ApplyDefaultImportance() {
    for (const TLookupEdit* source : {DBLookupComboboxEhTask, DBLookupComboboxEhProject, DBLookupComboboxEhCustomer,
                                      DBLookupComboboxEhPerson}) {
        const int importance = source->RowValue(QStringLiteral("FIDImportance"));
        if (importance != 0) {
            DBLookupComboboxEhImportance->SetId(importance);
            return;
        }
    }
}

// Choosing a task overwrites person, customer, project and place from its row, even with 0. The
// repeat action is checked again because a new job may get a rule only without a task.
void TFormEditJob::TaskChosen(int taskId) {
    if (FLoadingData) return;
    if (const TMyQuery* task = DBLookupComboboxEhTask->RowOf(taskId)) {
        DBLookupComboboxEhPerson->SetId(task->AsInteger(QStringLiteral("FIDPerson")));
        DBLookupComboboxEhCustomer->SetId(task->AsInteger(QStringLiteral("FIDCustomer")));
        DBLookupComboboxEhProject->SetId(task->AsInteger(QStringLiteral("FIDProject")));
        DBLookupComboboxEhPlace->SetId(task->AsInteger(QStringLiteral("FIDExecutionplace")));
    }
    UpdatePeriodicityAction();
    ApplyDefaultImportance();
}

// Unlike a task, a project overwrites person and customer only where it names them; a 0 keeps the
// current choice.
void TFormEditJob::ProjectChosen(int projectId) {
    if (FLoadingData) return;
    if (projectId != 0) {
        const TQueryPtr project = Data().OpenProjects(QString::number(projectId));
        if (!project->IsEmpty()) {
            if (const int person = project->AsInteger(QStringLiteral("FIDPerson")); person != 0)
                DBLookupComboboxEhPerson->SetId(person);
            if (const int customer = project->AsInteger(QStringLiteral("FIDCustomer")); customer != 0)
                DBLookupComboboxEhCustomer->SetId(customer);
        }
    }
    ApplyDefaultImportance();
}

void TFormEditJob::PersonChosen(int personId) {
    // Clearing the person changes nothing, importance included.
    if (FLoadingData || personId == 0) return;
    const TQueryPtr person = Data().OpenPersons(QString::number(personId));
    if (!person->IsEmpty())
        if (const int customer = person->AsInteger(QStringLiteral("FIDCustomer")); customer != 0)
            DBLookupComboboxEhCustomer->SetId(customer);
    ApplyDefaultImportance();
}

// A reminder needs both a start time and a nonzero planned duration. Example: a start of 09:00
// with a duration of 00:00 disables the box and clears it when not typing.
void TFormEditJob::UpdateReminder(bool typing) {
    const bool available = StartTimeOf(dtpTimePlanStart) != 0 && !DateTimePickerTimePlan->IsZero();
    // Half-typed values pass through 00:00: what they would take away waits until the field is left.
    if (typing && !available) return;
    if (!available) {
        CheckBoxRemind->setChecked(false);
        ComboBoxRemind->setCurrentIndex(-1);
    }
    CheckBoxRemind->setEnabled(available && FEditMode != jemSpent);
    // The combo follows the box, so clearing the box hides the list.
    ComboBoxRemind->setVisible(CheckBoxRemind->isChecked());
}

void TFormEditJob::UpdatePeriodicityAction() {
    const bool timed = StartTimeOf(dtpTimePlanStart) != 0 && !DateTimePickerTimePlan->IsZero();
    // A new job may get a rule only with a start time, a duration and no task. A saved job may get
    // one only while it is edited as a series.
    ActionPeriodicity->setEnabled(FIsNew ? timed && DBLookupComboboxEhTask->Id() == 0 : FEditSeries);
}

void TFormEditJob::ActionPeriodicityExecute() {
    if (!ActionPeriodicity->isEnabled()) return;
    TFormPeriodicity dialog(this);
    // An existing rule is opened for editing; otherwise the dialog starts from the job date, or
    // today when that is empty.
    if (FRule.DateBegin > 0)
        dialog.SetRule(FRule);
    else
        dialog.SetBaseDate(DBdtpDateJob->Value() != 0 ? DBdtpDateJob->Value() : TClock::Today());
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        FRule = dialog.GetRule();
        // Accepting moves both date controls to the rule's first date. The remove result only
        // clears the rule start, which PeriodicityText then shows as no repetition.
        DBdtpDateJob->SetValue(FRule.DateBegin);
        DBdtpJobDatefact->SetValue(FRule.DateBegin);
    } else if (result == TFormPeriodicity::ResultRemove) {
        FRule.DateBegin = 0;
    }
    EnableSeriesFields();
    // Cancelling leaves the form unmodified.
    if (result != QDialog::Rejected) Changed();
    LabelPeriodicity->setText(PeriodicityText(FRule));
}

// An empty planned duration disables the description and the setting date and clears the
// importance. For a series it is refused with a message, and the focus goes back only after the
// current focus change has finished.
void TFormEditJob::PlanDurationLeft() {
    if (FLoadingData || FReportingLeave) return;
    const bool zero = DateTimePickerTimePlan->IsZero();
    if (zero && FEditSeries) {
        FReportingLeave = true;
        Data().Prompt().Inform(QStringLiteral("Для периодического дела планируемое время должно быть определено"));
        FReportingLeave = false;
        QTimer::singleShot(0, DateTimePickerTimePlan, [edit = DateTimePickerTimePlan] { edit->setFocus(); });
    }
    MemoPlanJobDescription->setEnabled(!zero);
    DBdtpSettingsDate->setEnabled(!zero);
    UpdateReminder();
    if (zero && DBLookupComboboxEhImportance->Id() != 0) {
        DBLookupComboboxEhImportance->SetId(0);
        Changed();
    }
    UpdatePeriodicityAction();
}

void TFormEditJob::StartTimeLeft() {
    // This is the same check for the start time, made only for a series and only when the start
    // time is empty.
    if (FLoadingData || FReportingLeave || !FEditSeries || StartTimeOf(dtpTimePlanStart) != 0) return;
    FReportingLeave = true;
    Data().Prompt().Inform(QStringLiteral("Для периодического дела время начала должно быть определено"));
    FReportingLeave = false;
    QTimer::singleShot(0, dtpTimePlanStart, [edit = dtpTimePlanStart] { edit->setFocus(); });
}

bool TFormEditJob::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dtpTimePlanStart && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or to a popup does not count as leaving the field, so
        // switching windows or opening a menu asks nothing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) StartTimeLeft();
    }
    return TFormBaseEdit::eventFilter(watched, event);
}

void TFormEditJob::CloseToggled(bool checked) {
    // Ticking completed while no fact time is set copies the planned duration into the fact.
    if (FLoadingData || !checked || !DateTimePickerTimeFact->IsZero()) return;
    QString error;
    DateTimePickerTimeFact->SetDuration(DateTimePickerTimePlan->Duration(error));
}

void TFormEditJob::SettingDateChanged() {
    if (FLoadingData || !isVisible()) return;
    const TDateTime setting = DBdtpSettingsDate->Value();
    // The job date is pulled back to the setting date only when it is later. Example: a setting
    // date of the 10th and a job date of the 12th make the job date the 10th.
    if (setting != 0 && setting < DBdtpDateJob->Value()) DBdtpDateJob->SetValue(setting);
}

void TFormEditJob::ActionFactExecute() {
    // Shows the fact panel in place of the Fact button and puts the focus on the completed box.
    ShowMode(jemFull);
    chbClose->setFocus();
}
