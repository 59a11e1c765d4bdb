/*
 * Holds the rows of a drop-down as parallel lists of texts and ids, with a hash from id to row so
 * that looking up an id's row does not scan the list.
 */
#include "ui/widgets/LookupModel.h"

void TLookupModel::Reset(QList<QString> texts, QList<int> ids) {
    beginResetModel();
    FTexts = std::move(texts);
    FIds = std::move(ids);
    FRows.clear();
    FRows.reserve(FIds.size());
    // Filled from the last row to the first, so that when an id is listed twice the hash keeps its
    // first row.
    for (int row = FIds.size() - 1; row >= 0; --row) FRows.insert(FIds[row], row);
    endResetModel();
}

int TLookupModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FTexts.size(); }

QVariant TLookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= FTexts.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return FTexts[index.row()];
    case Qt::UserRole:
        return FIds[index.row()];
    default:
        return {};
    }
}
