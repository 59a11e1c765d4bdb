#pragma once

#include "lists/widgets/CustomFrameList.h"
#include "model/DmMain.h"

class QAction;
class QMenu;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;
class TGrid;

// The calendar events of one type. In list mode the events of a month range, for adding, editing
// and deleting; otherwise the announcement lines of the days around today. Setting a parameter
// reloads, but nothing loads until the frame is activated, so a window can set them one by one.
class TFrameListEvents : public TCustomFrameList {
    Q_OBJECT
public:
    explicit TFrameListEvents(TdmMain& data, QWidget* parent = nullptr);

    void SetActive(bool active);
    void SetEventType(int type);
    void SetListMode(bool listMode);
    void SetDaysAhead(int days);
    void SetWithYesterday(bool withYesterday);
    void SetMonthFrom(int month);
    void SetMonthTo(int month);
    // Both ends of the month range with one reload.
    void SetMonthRange(int from, int to);

    bool Active() const { return FActive; }
    int EventType() const { return FEventType; }
    bool ListMode() const { return FListMode; }
    int DaysAhead() const { return FDaysAhead; }
    bool WithYesterday() const { return FWithYesterday; }
    int MonthFrom() const { return FMonthFrom; }
    int MonthTo() const { return FMonthTo; }

    void LocateId(int id) override;
    int GetCurrentId() override;
    QWidget* GetGrid() override;
    QString GetCaption() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void EditCurrent() override { ActionEditExecute(); }
    void Refresh() override;

    void ActionAddExecute();
    void ActionEditExecute();
    void ActionDeleteExecute();

    // The list mode's grid and the announcement lines, as shown.
    TGrid* Grid() const { return FGrid; }
    QTreeView* AnnouncementView() const { return FAnnouncementView; }
    QStringList AnnouncementLines() const;
    // Why the list row is marked, empty when it is not: its day and month make no date.
    QString RowWarning(int row) const;
    QMenu* PopupMenu() const { return FPopupMenu; }
    QAction* ActionAdd() const { return FActionAdd; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDelete() const { return FActionDelete; }

private:
    void Reload();
    void LoadList();
    void LoadAnnouncements();

    TdmMain& FData;
    bool FActive = false;
    int FEventType = 2;
    bool FListMode = false;
    int FDaysAhead = 20;
    bool FWithYesterday = true;
    int FMonthFrom = 0;
    int FMonthTo = 0;

    TQueryPtr FList;
    QStackedWidget* FPages;
    TGrid* FGrid;
    QTreeView* FAnnouncementView;
    QStandardItemModel* FAnnouncements;
    QMenu* FPopupMenu;
    QAction* FActionAdd;
    QAction* FActionEdit;
    QAction* FActionDelete;
};
