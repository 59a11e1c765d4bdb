#pragma once

#include "lists/widgets/FrameBaseMain.h"
#include "model/DmMain.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFrameListTaskTree;
class TLookupEdit;

// The task list with its filter panel: name pattern, project, customer, "Только подчиненные"
// (the flat list of open leaf tasks) and the condition boxes, over one task tree frame. A change
// of the name, the project, the customer or "Только подчиненные" takes effect on the next
// Refresh (Enter, "Обновить"); the condition boxes on "Обновить".
//
// The main window's view "Задачи" ticks "Только подчиненные" after Init; the list window
// "Список задач" and the chooser "Выбор задачи" open on the tree of open tasks.
class TFrameListTasks : public TFrameBaseMain {
    Q_OBJECT
public:
    explicit TFrameListTasks(TdmMain& data, QWidget* parent = nullptr);

    // Fresh filters, the name text "**" and the project and customer lists.
    void Init() override;
    TCustomFrameList* SetOnSelect(TSelectCallback callback) override;
    void LocateId(int id) override;
    int GetCurrentId() override;
    void SetMode(int mode) override;
    QString GetFilterText() override;
    void SetFilterText(const QString& text) override;
    QWidget* GetGrid() override;
    QString GetCaption() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void EditCurrent() override;
    // Applies the panel when it changed since, else reloads; then the grid takes the focus.
    void Refresh() override;
    QLineEdit* GetFilterControl() override { return EditFiltr; }
    void RefreshToday() override {}
    // Enter outside the grid reloads.
    bool HandleKey(int& key) override;

    // Copies the panel into the tree and loads it; false (with a message) when the name text has
    // one or two characters besides '*'.
    bool ApplyFilters();
    bool FilterApplied() const { return FFilterApplied; }
    TFrameListTaskTree* TaskTree() const { return FTree; }

    QWidget* const PanelTop;
    QLineEdit* const EditFiltr;
    QPushButton* const BitBtnEraseFiltr;
    TLookupEdit* const DBLookupComboboxEhProject;
    TLookupEdit* const DBLookupComboboxEhCustomer;
    QCheckBox* const CheckBoxOnlyLeaves;
    QCheckBox* const CheckBoxBegining;
    QCheckBox* const CheckBoxOverdue;
    QCheckBox* const CheckBoxWithoutPlanJob;
    // Cleared: open tasks, ticked: completed ones, grayed: all.
    QCheckBox* const CheckBoxComplited;
    QPushButton* const BitBtn1;
    QPushButton* const BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLookups();
    void OnlyLeavesToggled(bool on);

    TdmMain& FData;
    TFrameListTaskTree* FTree;
    bool FFilterApplied = false;
};
