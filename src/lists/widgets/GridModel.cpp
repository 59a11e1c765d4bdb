/*
 * Presents the rows of a TGridRows to Qt views, either as a flat list or as a tree built from ids
 * and parent ids. Each index carries its row number in the store as its internal id, so every
 * lookup goes straight back to the store. BuildTree rebuilds the root, child, parent and position
 * tables on each reset, so every change to the rows must be bracketed by BeginReset and EndReset.
 * When the rows' Lifetime object is destroyed, the model resets itself to an empty one.
 */
#include "lists/widgets/GridModel.h"

#include <QHash>

#include "lists/GridRows.h"

TGridModel::TGridModel(TGridRows& rows, QObject* parent) : QAbstractItemModel(parent), FRows(&rows) {
    // The rows may go first (a grid's own rows do, before its children), while a view still shows them.
    connect(rows.Lifetime(), &QObject::destroyed, this, &TGridModel::RowsDestroyed);
}

// Gives 0 after the rows are destroyed, so views see an empty model.
int TGridModel::RowCountOfSource() const { return FRows ? FRows->RowCount() : 0; }

void TGridModel::RowsDestroyed() {
    beginResetModel();
    FRows = nullptr;
    BuildTree();
    endResetModel();
}

void TGridModel::EndReset() {
    BuildTree();
    endResetModel();
}

void TGridModel::FootersChanged() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

// Example: ids 10, 20, 30 with parent ids 0, 10, 10 give roots [0], children of row 0 [1, 2], and
// positions 0, 0, 1. When two rows share an id, the hash keeps the later row. A parent id of 0
// means top level.
void TGridModel::BuildTree() {
    FTree = FRows && !FRows->ParentField().isEmpty();
    FRoots.clear();
    FChildren.clear();
    FParent.clear();
    FPosition.clear();
    if (!FTree) return;
    const int count = FRows->RowCount();
    QHash<int, int> rowOfId;
    rowOfId.reserve(count);
    for (int row = 0; row < count; ++row) rowOfId.insert(FRows->Id(row), row);
    FChildren.assign(size_t(count), {});
    FParent.assign(size_t(count), -1);
    FPosition.assign(size_t(count), 0);
    for (int row = 0; row < count; ++row) {
        const int parentId = FRows->ParentId(row);
        const int parentRow = parentId == 0 ? -1 : rowOfId.value(parentId, -1);
        // A row under itself or under a missing parent is shown at the top.
        std::vector<int>& siblings = (parentRow < 0 || parentRow == row) ? FRoots : FChildren[size_t(parentRow)];
        FParent[size_t(row)] = (parentRow == row) ? -1 : parentRow;
        FPosition[size_t(row)] = int(siblings.size());
        siblings.push_back(row);
    }
}

// In a tree, the model row is the row's position among its siblings. A row of -1 gives an invalid
// index, which is how parent() reports a top-level row.
QModelIndex TGridModel::IndexOfRow(int row, int column) const {
    if (row < 0 || row >= RowCountOfSource()) return {};
    return createIndex(FTree ? FPosition[size_t(row)] : row, column, quintptr(row));
}

// An invalid parent selects the roots, and a valid one selects the children of the row it carries.
QModelIndex TGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= columnCount() || row < 0) return {};
    if (!FTree) {
        if (parent.isValid() || row >= RowCountOfSource()) return {};
        return createIndex(row, column, quintptr(row));
    }
    const std::vector<int>& children = Children(RowOf(parent));
    if (row >= int(children.size())) return {};
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex TGridModel::parent(const QModelIndex& child) const {
    if (!FTree || !child.isValid()) return {};
    return IndexOfRow(FParent[size_t(RowOf(child))]);
}

// In a tree, only cells of column 0 have children.
int TGridModel::rowCount(const QModelIndex& parent) const {
    if (!FTree) return parent.isValid() ? 0 : RowCountOfSource();
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(Children(RowOf(parent)).size());
}

int TGridModel::columnCount(const QModelIndex&) const { return FRows ? int(FRows->Columns().size()) : 0; }

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !FRows) return {};
    const int row = RowOf(index);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return FRows->DisplayText(row, column);
    case Qt::CheckStateRole:
        if (!FRows->Columns()[column].CheckBox) return {};
        return FRows->IsChecked(row, column) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const int alignment = FRows->Columns()[column].Alignment;
        // An Alignment of 0 means left-aligned and vertically centred.
        return alignment ? alignment : int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    // A '|' in a title becomes a line break, giving a two-line header.
    if (role == Qt::DisplayRole) return QString(FRows->Columns()[section].Title).replace(QLatin1Char('|'), QLatin1Char('\n'));
    return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !FRows) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (ChecksEditable && FRows->Columns()[index.column()].CheckBox) flags |= Qt::ItemIsUserCheckable;
    // Flat lists declare that no item has children.
    return FTree ? flags : flags | Qt::ItemNeverHasChildren;
}

// The store itself is not changed here; returning true only tells the view that the click was
// taken.
bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
    Q_EMIT CheckToggled(RowOf(index), index.column(), value.toInt() == Qt::Checked);
    return true;
}
