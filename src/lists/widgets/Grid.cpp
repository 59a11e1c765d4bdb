/*
 * Wraps a QTreeView over a TGridModel that presents FRows, with a footer strip below the view.
 * Selection is single-row and read-only, and clicking a title sorts. Setup calls give the columns,
 * sort marker and fit width. Load fills FRows from a query, sorts it when local sorting is on, and
 * restores the current row by id. FitColumns shares the view's width among the shown columns in
 * proportion to their designed widths and runs again on resizes and visibility changes. A
 * double-click and Enter emit RowChosen; a title click updates the marker and emits
 * SortMarkerChanged.
 */
#include "lists/widgets/Grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "lists/widgets/GridFinder.h"
#include "lists/widgets/GridFooter.h"
#include "lists/widgets/GridModel.h"
#include "storage/MyQuery.h"

namespace {

// Fixed row height of one or two text lines, so that long lists never measure their cells.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int Lines = 1;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // For example, with two lines and a line spacing of 15 the row is 36 pixels high.
        size.setHeight(option.fontMetrics.lineSpacing() * Lines + 6);
        return size;
    }
};

}  // namespace

TGrid::TGrid(QWidget* parent) : QWidget(parent), FModel(new TGridModel(FRows, this)), FView(new QTreeView(this)) {
    FView->setModel(FModel);
    FView->setItemDelegate(new TGridDelegate(FView));
    // Uniform heights let the view size every row from one row.
    FView->setUniformRowHeights(true);
    FView->setRootIsDecorated(false);
    FView->setAlternatingRowColors(true);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setAllColumnsShowFocus(true);
    FView->setTextElideMode(Qt::ElideRight);
    FView->installEventFilter(this);
    FView->viewport()->installEventFilter(this);
    QHeaderView* header = FView->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Check-box columns are narrower than the style's least width; held to it they would not fit.
    header->setMinimumSectionSize(8);
    connect(header, &QHeaderView::sectionClicked, this, &TGrid::TitleClicked);
    connect(FView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Double-clicks outside any row do not choose.
        if (index.isValid()) Q_EMIT RowChosen();
    });

    FFooter = new TGridFooter(
        FView, [this](int column) { return FRows.FooterText(column); },
        [this](int column) {
            // The footer text and alignment follow the column. A column without alignment (0) is
            // left-aligned, and a vertical part is dropped.
            const int alignment = FRows.Columns().value(column).Alignment;
            return alignment ? int(alignment & Qt::AlignHorizontal_Mask) : int(Qt::AlignLeft);
        },
        this);
    FFooter->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FView);
    layout->addWidget(FFooter);
    // Keyboard focus given to the grid goes to the view, so the view's key handling and the Enter
    // filter apply.
    setFocusProxy(FView);
    FFinder = new TGridFinder(this);
}

void TGrid::SetColumns(const QList<TGridColumn>& columns) {
    // The reset brackets the change of columns, so the view never reads columns that are being
    // replaced.
    FModel->BeginReset();
    FRows.SetColumns(columns);
    FModel->EndReset();
    ApplyColumns();
    ShowMarker();
}

void TGrid::ApplyColumns() {
    const QList<TGridColumn>& columns = FRows.Columns();
    for (int i = 0; i < columns.size(); ++i) {
        FView->header()->resizeSection(i, columns[i].Width);
        FView->setColumnHidden(i, !columns[i].Visible);
    }
    FitColumns();
}

void TGrid::SetMultiSelect(bool on) {
    FView->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TGrid::SetTwoLineRows(bool on) {
    // SetTwoLineRows reaches the row height through this delegate.
    static_cast<TGridDelegate*>(FView->itemDelegate())->Lines = on ? 2 : 1;
    FView->setWordWrap(on);
    // The layout is redone so the rows take their new height at once.
    FView->doItemsLayout();
}

void TGrid::SetFooterVisible(bool on) { FFooter->setVisible(on); }


void TGrid::SetColumnVisible(const QString& field, bool visible) {
    const int column = FRows.ColumnIndex(field);
    // Unknown fields and columns already in the requested state change nothing, so the widths are
    // not shared out again.
    if (column < 0 || FView->isColumnHidden(column) == !visible) return;
    FView->setColumnHidden(column, !visible);
    FitColumns();
}

void TGrid::SetFitWidth(int minimumWidth) {
    FFitWidth = minimumWidth;
    // The widths are shared out here; a stretching last column would take a share twice.
    FView->header()->setStretchLastSection(minimumWidth <= 0);
    FitColumns();
}

void TGrid::FitColumns() {
    // A fit width of 0 or less leaves the designed widths and the stretching last column alone.
    if (FFitWidth <= 0) return;
    const QList<TGridColumn>& columns = FRows.Columns();
    int designed = 0;
    QList<int> shown;
    for (int i = 0; i < columns.size(); ++i) {
        if (FView->isColumnHidden(i)) continue;
        shown << i;
        // Each width counts as at least 1, so designed is never 0 and a zero-width column still
        // gets a share.
        designed += std::max(columns[i].Width, 1);
    }
    if (shown.isEmpty()) return;
    // The total is the viewport width, but never less than the fit width; below that the view
    // scrolls sideways.
    const int target = std::max(FView->viewport()->width(), FFitWidth);
    int used = 0;
    for (int k = 0; k < shown.size(); ++k) {
        const int i = shown[k];
        // The last shown column takes the rounding remainder. For example, three columns designed
        // at 100 with a target of 400 get 133, 133 and 134.
        const int width = k + 1 == shown.size() ? target - used
                                                : int(double(std::max(columns[i].Width, 1)) * target / designed);
        FView->header()->resizeSection(i, width);
        used += width;
    }
}

void TGrid::Load(TMyQuery& query, bool keepPosition) {
    const int oldRow = CurrentRow();
    // The id is taken before the reset, because the reload may move or drop that row.
    const int oldId = FRows.Id(oldRow);
    FModel->BeginReset();
    FRows.Load(query);
    if (FLocalSort) FRows.Sort(FMarker);
    FModel->EndReset();
    // Only turns the decoration on. Callers that load a flat list turn it off again themselves.
    if (FModel->IsTree()) FView->setRootIsDecorated(true);
    int row = 0;
    if (keepPosition && oldRow >= 0) {
        row = FRows.RowOfId(oldId);
        // When the old row's id has gone, the row number is kept as far as possible. For example,
        // old row 7 with 5 rows left becomes row 4, and with no rows left it becomes -1, which
        // selects nothing.
        if (row < 0) row = std::min(oldRow, FRows.RowCount() - 1);
    }
    SetCurrentRow(row);
    // The footer is repainted, since its texts come from the rows that were just loaded.
    FFooter->update();
}

void TGrid::Clear() {
    FModel->BeginReset();
    FRows.Clear();
    FModel->EndReset();
    FFooter->update();
}

int TGrid::CurrentRow() const { return TGridModel::RowOf(FView->currentIndex()); }

void TGrid::SetCurrentRow(int row) {
    // The current cell sits in the first shown column: a hidden one has no place on the screen.
    int column = 0;
    while (column < FModel->columnCount() - 1 && FView->isColumnHidden(column)) ++column;
    const QModelIndex index = FModel->IndexOfRow(row, column);
    // An invalid index (a row out of range) leaves the current row unchanged.
    if (!index.isValid()) return;
    FView->setCurrentIndex(index);
    FView->scrollTo(index);
}

bool TGrid::LocateId(int id) {
    const int row = FRows.RowOfId(id);
    if (row < 0) return false;
    SetCurrentRow(row);
    return true;
}

QList<int> TGrid::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : FView->selectionModel()->selectedRows()) rows << TGridModel::RowOf(index);
    // The rows come back in grid order, not in the order they were clicked.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TGrid::SelectedIds() const {
    QList<int> ids;
    for (int row : SelectedRows()) ids << FRows.Id(row);
    return ids;
}

void TGrid::SetSortMarker(const TSortMarker& marker) {
    FMarker = marker;
    ShowMarker();
}

void TGrid::ShowMarker() {
    QHeaderView* header = FView->header();
    // The indicator is hidden when there is no order or the marker's field is not one of the
    // columns.
    const int column = FMarker.Order == TSortOrder::None ? -1 : FRows.ColumnIndex(FMarker.Field);
    header->setSortIndicatorShown(column >= 0);
    header->setSortIndicator(column, FMarker.Order == TSortOrder::Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TGrid::TitleClicked(int column) {
    const QList<TGridColumn>& columns = FRows.Columns();
    // For a column that cannot be sorted, the header's indicator is put back to the stored marker.
    if (column < 0 || column >= columns.size() || !columns[column].Sortable) {
        ShowMarker();
        return;
    }
    const bool same = FMarker.Field.compare(columns[column].Field, Qt::CaseInsensitive) == 0 &&
                      FMarker.Order == TSortOrder::Ascending;
    // Only an ascending sort on the same field turns descending. Any other click, including a
    // third click on the same title, sorts ascending.
    FMarker = {columns[column].Field, same ? TSortOrder::Descending : TSortOrder::Ascending};
    ShowMarker();
    if (FLocalSort) {
        // The current row is followed by id through the resort; when the id is not found, the
        // first row becomes current.
        const int id = CurrentId();
        FModel->BeginReset();
        FRows.Sort(FMarker);
        FModel->EndReset();
        if (!LocateId(id)) SetCurrentRow(0);
    }
    // Emitted with or without local sorting, so a host that sorts elsewhere can reload.
    Q_EMIT SortMarkerChanged();
}

void TGrid::SetFooterText(const QString& field, const QString& text) {
    FRows.SetFooterText(FRows.ColumnIndex(field), text);
    FFooter->update();
}

void TGrid::ExpandAll() { FView->expandAll(); }

bool TGrid::eventFilter(QObject* watched, QEvent* event) {
    // Any viewport resize shares the widths out again.
    if (watched == FView->viewport() && event->type() == QEvent::Resize) FitColumns();
    if (watched == FView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (FView->currentIndex().isValid()) Q_EMIT RowChosen();
            // Enter is always consumed here, even with no current row, so it never reaches the
            // view's own handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
