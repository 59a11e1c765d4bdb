#pragma once

#include "lists/widgets/CustomFrameList.h"
#include "lists/widgets/ReferenceListInfo.h"
#include "model/DmMain.h"

class QAction;
class QMenu;
class TGrid;

// A list of reference records (contacts, customers, projects) with its new, edit, delete and
// refresh commands. Browsing edits the chosen row; choosing hands it to the host.
class TFrameListReference : public TCustomFrameList {
    Q_OBJECT
public:
    TFrameListReference(TdmMain& data, TReferenceListInfo info, QWidget* parent);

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
    QAction* ActionNew() const { return FActionNew; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDelete() const { return FActionDelete; }
    QAction* ActionRefresh() const { return FActionRefresh; }
    const TReferenceListInfo& Info() const { return FInfo; }
    // The statement the list runs: the select line, the from line and the order line.
    QStringList Sql() const { return FSql; }

protected:
    // Opens the editor of the record (0: a new one); returns its id, 0 when nothing was saved.
    virtual int EditRecord(int id) = 0;
    // Deletes the record; returns its id, 0 when the base refused.
    virtual int DeleteRecord(int id) = 0;

    TdmMain& FData;

private:
    void Load();
    void SortMarkerChanged();

    TReferenceListInfo FInfo;
    QStringList FSql;
    TQueryPtr FList;
    TGrid* FGrid;
    QMenu* FPopupMenu;
    QAction* FActionNew;
    QAction* FActionEdit;
    QAction* FActionDelete;
    QAction* FActionRefresh;
};
