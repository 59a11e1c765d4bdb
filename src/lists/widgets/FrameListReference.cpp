/*
 * A list of one reference table, driven by a TReferenceListInfo. The constructor sets up the grid,
 * the popup menu's actions and FSql, whose last part is the sort clause. Load and Refresh run FSql
 * through OpenSQLList; a new sort marker rewrites only that last part and re-runs the statement.
 * Subclasses supply EditRecord and DeleteRecord, and HandleMessage reloads on the list's own
 * change message or a linked one.
 */
#include "lists/widgets/FrameListReference.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "lists/SortClause.h"
#include "lists/widgets/Grid.h"
#include "storage/ChangeMessages.h"

TFrameListReference::TFrameListReference(TdmMain& data, TReferenceListInfo info, QWidget* parent)
    : TCustomFrameList(parent), FData(data), FInfo(std::move(info)), FGrid(new TGrid(this)), FPopupMenu(new QMenu(this)) {
    FGrid->SetKeyField(FInfo.KeyField);
    FGrid->SetColumns(FInfo.Columns);
    FGrid->SetFitWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    connect(FGrid, &TGrid::RowChosen, this, &TFrameListReference::ChooseCurrent);
    connect(FGrid, &TGrid::SortMarkerChanged, this, &TFrameListReference::SortMarkerChanged);
    FGrid->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid->View(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPopupMenu->popup(FGrid->View()->viewport()->mapToGlobal(pos)); });

    FActionNew = AddFrameAction(FInfo.NewText, Qt::Key_Insert, [this] { ActionNewExecute(); }, FPopupMenu);
    FActionEdit = AddFrameAction(FInfo.EditText, Qt::Key_F2, [this] { ActionEditExecute(); }, FPopupMenu);
    FActionDelete = AddFrameAction(FInfo.DeleteText, Qt::Key_Delete, [this] { ActionDeleteExecute(); }, FPopupMenu);
    FPopupMenu->addSeparator();
    FActionRefresh = AddFrameAction(QStringLiteral("Обновить"), Qt::Key_F5, [this] { Refresh(); }, FPopupMenu);
    FGrid->View()->installEventFilter(this);
    // FSql holds the select, from and order lines in that order; SortMarkerChanged depends on the
    // order line being last.
    FSql = {FInfo.SelectLine, FInfo.FromLine, BuildSortClause(FGrid->SortMarker(), FInfo.DefaultOrder, FInfo.SortMapping)};
}


void TFrameListReference::Load() {
    FList = FData.OpenSQLList(FSql);
    FGrid->Load(*FList);
}

// With no list, or one left inactive after a failed read, the full Load path runs.
void TFrameListReference::Refresh() {
    if (!FList || !FList->Active()) {
        Load();
        return;
    }
    FList = FData.OpenSQLList(FSql);
    FGrid->Load(*FList, true);
}

void TFrameListReference::SortMarkerChanged() {
    FSql.last() = BuildSortClause(FGrid->SortMarker(), FInfo.DefaultOrder, FInfo.SortMapping);
    // Closing the list makes Refresh find it inactive and take the Load path with the new order.
    if (FList) FList->Close();
    Refresh();
}

void TFrameListReference::LocateId(int id) {
    if (FList && FList->Active()) FGrid->LocateId(id);
}

// Gives 0 when no list is active, so the edit and delete commands return early.
int TFrameListReference::GetCurrentId() { return FList && FList->Active() ? FGrid->CurrentId() : 0; }

QWidget* TFrameListReference::GetGrid() { return FGrid->View(); }

QString TFrameListReference::GetCaption() { return FMode == lmChoose ? FInfo.ChooseCaption : FInfo.BrowseCaption; }

void TFrameListReference::HandleMessage(int message, long long, long long) {
    if (message == FInfo.ChangeMessage || FInfo.LinkedMessages.contains(message)) Refresh();
}

void TFrameListReference::ActionNewExecute() {
    const int id = EditRecord(0);
    // The list is re-read before LocateId, so a new row is already in the grid when it is located.
    if (FInfo.ReloadAfterEdit) Refresh();
    if (id > 0) LocateId(id);
}

void TFrameListReference::ActionEditExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    EditRecord(id);
    if (FInfo.ReloadAfterEdit) Refresh();
}

void TFrameListReference::ActionDeleteExecute() {
    const int id = GetCurrentId();
    if (id <= 0) return;
    const int deleted = DeleteRecord(id);
    // The change is announced only when DeleteRecord reports a positive id, and it carries that id
    // and CHANGE_DELETED.
    if (deleted > 0) BroadcastToForms(FInfo.ChangeMessage, deleted, CHANGE_DELETED);
}
