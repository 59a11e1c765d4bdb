#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "lists/GridColumn.h"
#include "lists/SortMarker.h"

class TMyQuery;

// The rows a list grid shows, taken from a query: the fields of the columns plus the key, parent
// and extra fields. The query's stored rows are shared, not copied (a later change to the query
// leaves these rows as they were). Cell texts are made only when asked for; footers once per load.
class TGridRows {
public:
    void SetColumns(const QList<TGridColumn>& columns);
    const QList<TGridColumn>& Columns() const { return FColumns; }
    int ColumnIndex(const QString& field) const;
    void SetKeyField(const QString& field) { FKeyField = field; }
    void SetParentField(const QString& field) { FParentField = field; }
    const QString& ParentField() const { return FParentField; }
    // Fields copied beyond those of the columns, for the frames' own use.
    void SetExtraFields(const QStringList& fields) { FExtraFields = fields; }

    // Takes every row; the query's current row is left where it was.
    void Load(TMyQuery& query);
    void Clear();
    int RowCount() const { return FRowCount; }

    QVariant Value(int row, const QString& field) const;
    int Id(int row) const;
    int ParentId(int row) const;
    // Row of the id, -1 when it is not listed.
    int RowOfId(int id) const;

    QString DisplayText(int row, int column) const;
    bool IsChecked(int row, int column) const;
    QString FooterText(int column) const;
    void SetFooterText(int column, const QString& text);

    // Reorders the rows by the marked column; stable, nulls first.
    void Sort(const TSortMarker& marker);

    // Emits destroyed() as the rows go, while they are still whole, so that a model over them can
    // let them go before a view asks it for more.
    const QObject* Lifetime() const { return &FLifetime; }

private:
    enum class TCellKind { Text, Duration, Clock, Date, Fixed, Check };
    struct TColumnSlot {
        int Slot = -1;
        TCellKind Kind = TCellKind::Text;
        int Decimals = 0;
    };
    static TCellKind KindOf(const QString& format, int& decimals);
    int SlotOf(const QString& field) const;
    const QVariant& At(int row, int slot) const {
        const int source = FSources[size_t(slot)];
        return source < 0 ? FNull : FValues[qsizetype(row) * FStride + source];
    }
    QString Format(const QVariant& value, TCellKind kind, int decimals, const QString& format, bool footer) const;
    void ComputeFooters();

    QList<TGridColumn> FColumns;
    QString FKeyField;
    QString FParentField;
    QStringList FExtraFields;
    QStringList FFields;  // stored fields, in slot order
    std::vector<TColumnSlot> FColumnSlots;
    int FKeySlot = -1;
    int FParentSlot = -1;
    QList<QVariant> FValues;  // the query's rows, FStride values each
    qsizetype FStride = 0;
    std::vector<int> FSources;  // slot -> column of the query's rows, -1 when it has none
    QVariant FNull;
    int FRowCount = 0;
    QStringList FFooters;
    // Last, so that it goes first.
    QObject FLifetime;
};
