#pragma once

#include "ui/widgets/FormBaseEdit.h"
#include "repeat/PeriodicityRule.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TDurationEdit;
class TTypedTimeEdit;
class TJob;
class TLookupEdit;
class TOptionalDateEdit;

// Modes in which the job editor opens a job (TJob::EditMode).
enum TJobEditMode : int {
    jemFull = 0,       // name, plan and fact
    jemNew = 1,        // name and plan, with "Факт" to add the fact
    jemSpent = 3,      // name and fact only: recording the time spent
    jemPlanMore = 4,   // a new job planned in addition to BaseJobId
    jemDivide = 5,     // a new job that takes over the rest of BaseJobId's planned time
};

// The modal editor of one job: text, date, planned time and start, links, reminder, repeat rule
// and the work done. Opened through the record (TJob::Edit), never on its own.
class TFormEditJob : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormEditJob(TdmMain& data, QWidget* parent = nullptr);

    TJob* Job() const;
    int EditMode() const { return FEditMode; }
    void ShowMode(int mode);

    QWidget* const PanelName;
    QLineEdit* const EditPlanJob;
    TDurationEdit* const DateTimePickerTimePlan;
    TOptionalDateEdit* const DBdtpDateJob;
    TTypedTimeEdit* const dtpTimePlanStart;
    QCheckBox* const chbStartTimePlanisPlan;
    QCheckBox* const chbShowInWorkDay;
    QCheckBox* const CheckBoxRemind;
    QComboBox* const ComboBoxRemind;
    QPlainTextEdit* const MemoPlanJobDescription;

    QWidget* const PanelPlan;
    QTabWidget* const PageControl;
    QWidget* const TabSheetMain;
    TLookupEdit* const DBLookupComboboxEhTask;
    TLookupEdit* const DBLookupComboboxEhProject;
    TLookupEdit* const DBLookupComboboxEhPlace;
    TLookupEdit* const DBLookupComboboxEhPerson;
    TLookupEdit* const DBLookupComboboxEhKindJob;
    TLookupEdit* const DBLookupComboboxEhCustomer;
    TLookupEdit* const DBLookupComboboxEhImportance;
    QWidget* const TabSheetAdd;
    TOptionalDateEdit* const DBdtpSettingsDate;
    QPushButton* const BitBtnRepeat;
    QLabel* const LabelPeriodicity;
    QAction* const ActionPeriodicity;

    QWidget* const PanelFact;
    QCheckBox* const chbClose;
    TDurationEdit* const DateTimePickerTimeFact;
    TOptionalDateEdit* const DBdtpJobDatefact;
    QPlainTextEdit* const MemoMaked;
    QCheckBox* const CheckBoxAddPlan;

    QPushButton* const BitBtnFact;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;
    int ChangeKind() override { return FChangeKind; }
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildNamePanel();
    void BuildPlanPanel();
    void BuildFactPanel();
    void ConnectChanges();
    void OpenLookups();

    // Loading and saving.
    void ApplyNewJobDefaults(TJob& job);
    void FillControls(const TJob& job);
    void ShowCaption(const TJob& job);
    void EnableSeriesFields();
    bool StoreControls(TJob& job);

    // Rules while editing.
    void ApplyDefaultImportance();
    void TaskChosen(int taskId);
    void ProjectChosen(int projectId);
    void PersonChosen(int personId);
    // While a time is being typed (typing) the reminder is only made available, never taken away.
    void UpdateReminder(bool typing = false);
    void UpdatePeriodicityAction();
    void ActionPeriodicityExecute();
    void PlanDurationLeft();
    void StartTimeLeft();
    void CloseToggled(bool checked);
    void SettingDateChanged();
    void ActionFactExecute();
    void RefreshLookup(int message);

    int FEditMode = jemFull;
    int FChangeKind = 0;
    bool FIsNew = false;
    bool FEditSeries = false;
    bool FReportingLeave = false;
    TPeriodicityRule FRule;
};
