#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

// The rows of a drop-down choice: a text and an id each, the id under Qt::UserRole. Filled in one
// step, so that a list of many thousand tasks does not cost one model insertion per row.
class TLookupModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Reset(QList<QString> texts, QList<int> ids);
    // The row of the id, -1 when it is not listed.
    int RowOf(int id) const { return FRows.value(id, -1); }
    int Id(int row) const { return row >= 0 && row < FIds.size() ? FIds[row] : 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<QString> FTexts;
    QList<int> FIds;
    QHash<int, int> FRows;
};
