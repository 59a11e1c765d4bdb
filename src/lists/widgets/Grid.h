#pragma once

#include <QList>
#include <QWidget>

#include "lists/GridRows.h"
#include "lists/SortMarker.h"

class QTreeView;
class TGridFinder;
class TGridFooter;
class TGridModel;
class TMyQuery;

// The grid of the lists: rows copied from a query into columns with display formats, an optional
// tree by id and parent id, a sort marker set by clicking a title, a footer row, multi-select and
// two-line rows. Read-only; double click and Enter emit RowChosen. Typing searches the current
// column, Ctrl+F opens the find dialog.
class TGrid : public QWidget {
    Q_OBJECT
public:
    explicit TGrid(QWidget* parent = nullptr);

    void SetColumns(const QList<TGridColumn>& columns);
    const QList<TGridColumn>& Columns() const { return FRows.Columns(); }
    void SetKeyField(const QString& field) { FRows.SetKeyField(field); }
    // Shows the rows as a tree: a row hangs under the row whose key is its parent field.
    void SetParentField(const QString& field) { FRows.SetParentField(field); }
    void SetExtraFields(const QStringList& fields) { FRows.SetExtraFields(fields); }
    void SetMultiSelect(bool on);
    void SetTwoLineRows(bool on);
    void SetFooterVisible(bool on);
    // Sort the copied rows by the marker on every load (for lists whose statement has no order).
    void SetLocalSort(bool on) { FLocalSort = on; }
    void SetColumnVisible(const QString& field, bool visible);
    // Spreads the shown columns over the grid's width in proportion to their designed widths,
    // never narrower in all than minimumWidth (beyond it the grid scrolls). 0 keeps the widths.
    void SetFitWidth(int minimumWidth);

    // Replaces the rows. With keepPosition the current row stays on its id, else on its number,
    // else on the last row; otherwise the first row becomes current.
    void Load(TMyQuery& query, bool keepPosition = false);
    void Clear();
    int RowCount() const { return FRows.RowCount(); }
    const TGridRows& Rows() const { return FRows; }

    int CurrentRow() const;
    void SetCurrentRow(int row);
    int CurrentId() const { return FRows.Id(CurrentRow()); }
    QVariant CurrentValue(const QString& field) const { return FRows.Value(CurrentRow(), field); }
    // Makes the row of the id current; false when it is not listed.
    bool LocateId(int id);
    QList<int> SelectedRows() const;
    QList<int> SelectedIds() const;

    TSortMarker SortMarker() const { return FMarker; }
    // Sets the marker without emitting SortMarkerChanged.
    void SetSortMarker(const TSortMarker& marker);

    QString FooterText(int column) const { return FRows.FooterText(column); }
    void SetFooterText(const QString& field, const QString& text);

    QTreeView* View() const { return FView; }
    TGridFinder* Finder() const { return FFinder; }
    void ExpandAll();

Q_SIGNALS:
    void RowChosen();
    void SortMarkerChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TitleClicked(int column);
    void ShowMarker();
    void ApplyColumns();
    void FitColumns();

    TGridRows FRows;
    TGridModel* FModel;
    QTreeView* FView;
    TGridFooter* FFooter;
    TGridFinder* FFinder;
    TSortMarker FMarker;
    bool FLocalSort = false;
    int FFitWidth = 0;
};
