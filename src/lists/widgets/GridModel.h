#pragma once

#include <QAbstractItemModel>
#include <vector>

class TGridRows;

// Qt model over the rows of a list grid: flat, or a tree by id and parent id when the rows have a
// parent field. Every index carries its row number in the row store. Rows destroyed before the
// model leave it empty.
class TGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TGridModel(TGridRows& rows, QObject* parent = nullptr);

    // Call around every change of the rows.
    void BeginReset() { beginResetModel(); }
    void EndReset();
    void FootersChanged();

    QModelIndex IndexOfRow(int row, int column = 0) const;
    static int RowOf(const QModelIndex& index) { return index.isValid() ? int(index.internalId()) : -1; }
    bool IsTree() const { return FTree; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A click on a check box only asks for the change through CheckToggled; the rows show it once
    // they are loaded again.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Whether the check-box columns can be clicked.
    bool ChecksEditable = false;

Q_SIGNALS:
    void CheckToggled(int row, int column, bool checked);

private:
    void BuildTree();
    const std::vector<int>& Children(int row) const { return row < 0 ? FRoots : FChildren[size_t(row)]; }
    void RowsDestroyed();
    int RowCountOfSource() const;

    TGridRows* FRows;
    bool FTree = false;
    std::vector<int> FRoots;
    std::vector<std::vector<int>> FChildren;
    std::vector<int> FParent;
    std::vector<int> FPosition;
};
