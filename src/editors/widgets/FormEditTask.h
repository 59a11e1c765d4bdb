#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TFrameListJob;
class TFrameListTaskTree;
class TLookupEdit;
class TOptionalDateEdit;
class TTask;

// The modal editor of one task: its name, parent and links, the planned and actual dates, effort
// and percent, with a lower page that lists the task's jobs or its subtasks. The planned
// completion is kept between the subtasks' latest and the parent's; a task with subtasks has its
// effort, percent and other dates rolled up from them and locked here. Opened through the record
// (TTask::Edit), never on its own.
class TFormEditTask : public TFormBaseEdit {
    Q_OBJECT
public:
    enum TLowerPage { lpNone = 0, lpJobs = 1, lpTasks = 2 };

    explicit TFormEditTask(TdmMain& data, QWidget* parent = nullptr);

    TTask* Task() const;
    int LowerPage() const { return FLowerPage; }
    void ShowLowerPage(int page);

    QWidget* const PaneTaskMain;
    QLineEdit* const EditName;
    TLookupEdit* const DBLookupComboboxEhTask;
    TLookupEdit* const DBLookupComboboxEhProject;
    TLookupEdit* const DBLookupComboboxEhImpotance;
    TLookupEdit* const DBLookupComboboxEhPerson;
    TLookupEdit* const DBLookupComboboxEhCustomer;
    TLookupEdit* const DBLookupComboboxEhPlace;
    QPlainTextEdit* const MemoNote;
    TOptionalDateEdit* const DBdtpDateSetting;
    QLineEdit* const EditResult;
    QAction* const ActionWork;
    QAction* const ActionTasks;
    QPushButton* const BitBtn1;
    QPushButton* const BitBtn2;

    QWidget* const PanelDates;
    TOptionalDateEdit* const DBdtpPlanStart;
    TOptionalDateEdit* const DBdtpDatePlan;
    QLineEdit* const MELaboriousness;
    TOptionalDateEdit* const DBdtpFactStart;
    QSpinBox* const sePercent;
    TOptionalDateEdit* const DBdtpDateFact;

    QWidget* const PanelListJob;
    TFrameListJob* const FrameListJob;
    TFrameListTaskTree* const FrameTaskTree;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMainPanel();
    void BuildDatesPanel();
    void BuildLowerPanel();
    void ConnectChanges();
    void RefreshLookup(int message);

    // Loading and saving.
    void PrepareNewTask(TTask& task);
    void FillControls(const TTask& task);
    bool StoreControls(TTask& task);

    // Rules while editing.
    bool CanChooseParent(int parentId);
    void ParentChosen();
    void CopyFromParent();
    void PersonChosen(int personId);
    void ProjectChosen(int projectId);
    void EnableCustomerByPerson();
    void DerivePriority();
    void ApplyEnablingRules();
    void ParentCleared();
    void FactCompletionChanged();
    void PercentLeft();
    // False when the effort text is no duration; the reason has been told.
    bool EffortLeft();
    // Keeps the planned completion between the subtasks' and the parent's; true when it was moved.
    bool CheckPlanCompletion();
    void ActionWorkExecute();
    void ActionTasksExecute();
    void AdjustHeight();

    bool FLoading = false;
    bool FReporting = false;
    int FLowerPage = lpNone;
    // The planned completion as last checked, so leaving the field again repeats no message.
    double FCheckedPlanCompletion = -1;
};
