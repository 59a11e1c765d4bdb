/*
 * A table model over a copy of a query's rows, which writes each edit through the query in its own
 * transaction. FRows is replaced only by LoadRows; after a write, LoadRows is queued so the grid's
 * editing call returns first. The blank new row sits one past the loaded rows and has no data; the
 * first cell written to it appends the record.
 */
#include "lists/widgets/DictModel.h"

#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/MyQuery.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

TDictModel::TDictModel(TdmMain& data, TMyQuery& query, QObject* parent)
    : QAbstractTableModel(parent), FData(data), FQuery(query) {}

void TDictModel::SetColumns(const QList<TGridColumn>& columns) {
    beginResetModel();
    QList<TGridColumn> shown = columns;
    // When no columns are given, each query field becomes a column titled by its name.
    if (shown.isEmpty()) {
        for (int i = 0; i < FQuery.FieldCount(); ++i) shown.append(TGridColumn{FQuery.FieldName(i), FQuery.FieldName(i)});
    }
    FRows.SetColumns(shown);
    // Rows are read only from an active query; otherwise the model has columns and no rows.
    if (FQuery.Active()) FRows.Load(FQuery);
    endResetModel();
}

void TDictModel::LoadRows() {
    FReloadPending = false;
    beginResetModel();
    FInserting = false;
    FRows.Clear();
    if (FQuery.Active()) FRows.Load(FQuery);
    endResetModel();
}

void TDictModel::ReopenQuery() {
    FQuery.Cancel();
    FQuery.Close();
    try {
        // A failed open is shown and not rethrown, so Reopen still goes on to reload the rows.
        FQuery.Open();
    } catch (const EDatabaseError& error) {
        FData.Prompt().Error(error.Message());
    }
}

void TDictModel::Reopen() {
    ReopenQuery();
    LoadRows();
}

void TDictModel::LoadRowsLater() {
    // Writes made before the queued call runs share a single reload; LoadRows clears the flag.
    if (FReloadPending) return;
    FReloadPending = true;
    QMetaObject::invokeMethod(this, &TDictModel::LoadRows, Qt::QueuedConnection);
}

int TDictModel::BeginInsert() {
    if (FReadOnly || !FQuery.Active()) return -1;
    // A second call returns the existing new row instead of adding another.
    if (FInserting) return InsertRow();
    beginInsertRows({}, FRows.RowCount(), FRows.RowCount());
    FInserting = true;
    endInsertRows();
    return InsertRow();
}

void TDictModel::CancelInsert() {
    if (!FInserting) return;
    beginRemoveRows({}, FRows.RowCount(), FRows.RowCount());
    FInserting = false;
    endRemoveRows();
}

bool TDictModel::Write(const std::function<void()>& write) {
    try {
        TTransactionScope transaction(FData);
        write();
        transaction.Commit();
    } catch (const EDatabaseError& error) {
        FData.Prompt().Error(error.Message());
        // After a refusal the query is reopened at once, but the shown rows are replaced only
        // later, since the grid may still be inside its editing call.
        ReopenQuery();
        LoadRowsLater();
        return false;
    }
    FLastWritten = FQuery.RecNo();
    LoadRowsLater();
    return true;
}

bool TDictModel::DeleteRow(int row) {
    if (FReadOnly || row < 0) return false;
    // Deleting the unsaved new row only removes it from the model and returns false, because
    // nothing stored was deleted.
    if (row == InsertRow()) {
        CancelInsert();
        return false;
    }
    bool deleted = false;
    try {
        TTransactionScope transaction(FData);
        FQuery.MoveTo(row);
        FQuery.Delete();
        transaction.Commit();
        deleted = true;
    } catch (const EDatabaseError& error) {
        FData.Prompt().Error(error.Message());
    }
    // The query is reopened whether or not the delete went through.
    Reopen();
    return deleted;
}

int TDictModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRows.RowCount() + (FInserting ? 1 : 0);
}

int TDictModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.Columns().size());
}

QVariant TDictModel::data(const QModelIndex& index, int role) const {
    // The new row's index equals RowCount, so it yields empty values for every role.
    if (!index.isValid() || index.row() >= FRows.RowCount()) return {};
    if (role == Qt::DisplayRole) return FRows.DisplayText(index.row(), index.column());
    if (role == Qt::EditRole) return FRows.Value(index.row(), FRows.Columns()[index.column()].Field);
    return {};
}

QVariant TDictModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FRows.Columns().size())
        return FRows.Columns()[section].Title;
    return {};
}

Qt::ItemFlags TDictModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!FReadOnly && index.isValid()) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TDictModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || FReadOnly || !index.isValid()) return false;
    const QString field = FRows.Columns()[index.column()].Field;
    const int row = index.row();
    const bool inserting = row == InsertRow();
    // An unchanged value, compared as text, writes nothing; a cell of the new row is always
    // written.
    if (!inserting && FRows.Value(row, field).toString() == value.toString()) return false;
    return Write([&] {
        if (inserting) {
            // The new row's first written cell appends the record; the queued LoadRows then clears
            // FInserting and shows the stored row instead.
            FQuery.Append();
        } else {
            FQuery.MoveTo(row);
            FQuery.Edit();
        }
        FQuery.SetValue(field, value);
        FQuery.Post();
    });
}
