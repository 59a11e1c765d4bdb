#pragma once

#include "lists/widgets/CustomFrameList.h"
#include "model/DmMain.h"

class QAction;
class QMenu;
class QWidget;
class TGrid;

// Every reminder by its moment: a job's reminder shows the job's text, a free one its own. New,
// edit (a job's reminder opens the job) and delete commands; it follows reminder and job changes.
class TFrameListReminder : public TCustomFrameList {
    Q_OBJECT
public:
    explicit TFrameListReminder(TdmMain& data, QWidget* parent = nullptr);

    void LocateId(int id) override;
    int GetCurrentId() override;
    QWidget* GetGrid() override;
    QString GetCaption() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void EditCurrent() override { ActionEditExecute(); }
    void Refresh() override;

    void ActionNewExecute();
    void ActionEditExecute();
    void ActionDeleteExecute();

    TGrid* Grid() const { return FGrid; }
    QMenu* PopupMenu() const { return FPopupMenu; }

private:
    TdmMain& FData;
    TQueryPtr FList;
    TGrid* FGrid;
    QMenu* FPopupMenu;
};

// The reminder list as a browsing dialog, shown modally (the main menu's "Напоминания").
void ShowReminderList(TdmMain& data, QWidget* parent);
