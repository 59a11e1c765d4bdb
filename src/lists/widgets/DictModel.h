#pragma once

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>

#include "lists/GridRows.h"

class TMyQuery;
class TdmMain;

// The editable rows of a dictionary: shown from a copy of the query's rows, every change written
// at once through the query in one transaction. A new row exists only in the model until its first
// cell is written; a refused write is told to the user and the rows are read from the base again.
class TDictModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDictModel(TdmMain& data, TMyQuery& query, QObject* parent = nullptr);

    // All fields of the query, titled by name, when the list is empty.
    void SetColumns(const QList<TGridColumn>& columns);
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool ReadOnly() const { return FReadOnly; }

    // Closes and reopens the query, showing the rows as stored.
    void Reopen();
    // Adds the blank new row at the end; its number.
    int BeginInsert();
    void CancelInsert();
    bool Inserting() const { return FInserting; }
    int InsertRow() const { return FInserting ? FRows.RowCount() : -1; }
    // Deletes the stored row and reopens the query, also when the base refuses.
    bool DeleteRow(int row);
    // Whether the shown rows wait for the written ones: a cell's editor hands over its value
    // inside the grid's own calls, so the rows are replaced after they return.
    bool ReloadPending() const { return FReloadPending; }
    // Row of the last row written.
    int LastWrittenRow() const { return FLastWritten; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool Write(const std::function<void()>& write);
    void LoadRows();
    void LoadRowsLater();
    void ReopenQuery();

    TdmMain& FData;
    TMyQuery& FQuery;
    TGridRows FRows;
    bool FReadOnly = false;
    bool FInserting = false;
    bool FReloadPending = false;
    int FLastWritten = -1;
};
