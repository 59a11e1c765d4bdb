/*
 * Shows one summary grouping in a sortable tree view. The setters store a build's totals, rows and
 * tree mode. ShowTotals then turns them into rows, sorts by spent time largest first, expands
 * every branch and repaints the footer. Each cell shows formatted text but sorts by a separate raw
 * value. The name cell also carries the row's Id, which the model's sort uses to keep the unlinked
 * row last in a tree.
 */
#include "reports/widgets/FrameDbGrid.h"

#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "lists/widgets/GridFooter.h"
#include "storage/TimeHelpers.h"

namespace {

// Cells sort by this role: numbers as numbers, names as texts.
constexpr int kSortRole = Qt::UserRole + 1;

// The sort value is kept apart from the shown text, so durations and percentages sort as numbers,
// not as formatted strings.
QStandardItem* NewCell(const QString& text, const QVariant& sortValue, Qt::Alignment alignment) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, kSortRole);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

// Two decimals with the current locale's separator, so 125 gives 125.00 or 125,00.
QString Percent(double value) {
    return QLocale().toString(value, 'f', 2);
}

// Sorts as asked, except that in a tree the row of jobs without a link stays last, apart from
// the tree, whatever the column and the direction.
class TSummaryModel : public QStandardItemModel {
  public:
    using QStandardItemModel::QStandardItemModel;
    bool NoneApart = false;

    void sort(int column, Qt::SortOrder order) override {
        QStandardItemModel::sort(column, order);
        if (!NoneApart) return;
        // Only top-level rows are searched, and the first unlinked one is moved to the end;
        // stopping before the last row leaves one already there in place.
        for (int row = 0; row < rowCount() - 1; ++row) {
            if (item(row)->data(Qt::UserRole).toInt() != kSummaryNoneId) continue;
            appendRow(takeRow(row));
            break;
        }
    }
};

}  // namespace

TFramedbgrid::TFramedbgrid(QWidget* parent)
    : QWidget(parent),
      FModel(new TSummaryModel(0, ColumnCount, this)),
      FView(new QTreeView(this)) {
    // Sorting uses kSortRole because Qt::UserRole on the name cell holds the row's Id.
    FModel->setSortRole(kSortRole);
    FModel->setHorizontalHeaderLabels({QString(), QStringLiteral("План"), QStringLiteral("Факт"),
                                       QStringLiteral("изм. %"), QStringLiteral("% к сумм")});
    FView->setModel(FModel);
    FView->setUniformRowHeights(true);
    FView->setAlternatingRowColors(true);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setAllColumnsShowFocus(true);
    FView->setSortingEnabled(true);
    FView->header()->setDefaultAlignment(Qt::AlignCenter);
    FView->header()->setStretchLastSection(false);
    FView->header()->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    for (int column = ColumnPlan; column < ColumnCount; ++column)
        FView->header()->resizeSection(column, 64);
    FView->header()->setMinimumSectionSize(40);

    // The footer gets FooterText to call for each column, with the name column aligned left and
    // the figures right.
    FFooter = new TGridFooter(
        FView, [this](int column) { return FooterText(column); },
        [](int column) { return int(column == ColumnName ? Qt::AlignLeft : Qt::AlignRight); },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FView);
    layout->addWidget(FFooter);
    setFocusProxy(FView);
}

void TFramedbgrid::SetNameTitle(const QString& title) {
    FModel->setHeaderData(ColumnName, Qt::Horizontal, title);
}

void TFramedbgrid::SetTotalPlan(double plan) {
    FTotalPlan = plan;
    // The stored rows stay, but the shown ones are removed so that no row stands beside totals it
    // was not worked out from; ShowTotals fills the grid again.
    FModel->removeRows(0, FModel->rowCount());
}

void TFramedbgrid::SetTotalFact(double fact) {
    FTotalFact = fact;
    FModel->removeRows(0, FModel->rowCount());
}

void TFramedbgrid::ShowTotals() {
    FShown = true;
    // The model must know tree mode before the view sorts below.
    static_cast<TSummaryModel*>(FModel)->NoneApart = FTreeMode;
    Fill();
    // Sorting through the view runs the model's sort, so the unlinked row is moved last here just
    // as on a header click.
    FView->sortByColumn(ColumnFact, Qt::DescendingOrder);
    FView->expandAll();
    FFooter->update();
}

void TFramedbgrid::Clear() {
    FShown = false;
    FRows.clear();
    FTotalPlan = FTotalFact = 0;
    FModel->removeRows(0, FModel->rowCount());
    FFooter->update();
}

QString TFramedbgrid::FooterText(int column) const {
    if (!FShown) return QString();
    switch (column) {
        case ColumnPlan:
            return FormatDuration(FTotalPlan);
        case ColumnFact:
            return FormatDuration(FTotalFact);
        case ColumnPercentChange:
            // Spent as a share of planned: a plan of 8 with 10 spent gives 125.00. With no plan
            // the cell stays blank instead of dividing by zero.
            return FTotalPlan != 0 ? Percent(FTotalFact / FTotalPlan * 100) : QString();
        case ColumnPercentTotal:
            return FTotalFact != 0 ? QStringLiteral("100") : QString();
        default:
            return QString();
    }
}

void TFramedbgrid::Fill() {
    FModel->removeRows(0, FModel->rowCount());
    QHash<int, QStandardItem*> byId;
    QList<QList<QStandardItem*>> lines;
    for (const TSummaryRow& row : FRows) {
        // With a plan of 8, 6 spent and 24 spent in all, the row shows 75.00 and 25.00. A missing
        // plan or spent total leaves the cell blank with a sort value of -1, below any real
        // percentage.
        const QVariant change = row.Plan != 0 ? QVariant(row.Fact / row.Plan * 100) : QVariant();
        const QVariant share = FTotalFact != 0 ? QVariant(row.Fact / FTotalFact * 100) : QVariant();
        QList<QStandardItem*> line{NewCell(row.Name, row.Name, Qt::AlignLeft),
                                   NewCell(FormatDuration(row.Plan), row.Plan, Qt::AlignRight),
                                   NewCell(FormatDuration(row.Fact), row.Fact, Qt::AlignRight),
                                   NewCell(change.isNull() ? QString() : Percent(change.toDouble()),
                                           change.isNull() ? -1.0 : change, Qt::AlignRight),
                                   NewCell(share.isNull() ? QString() : Percent(share.toDouble()),
                                           share.isNull() ? -1.0 : share, Qt::AlignRight)};
        line.first()->setData(row.Id, Qt::UserRole);
        if (row.Id == kSummaryNoneId) {
            QFont font = line.first()->font();
            font.setItalic(true);
            line.first()->setFont(font);
        }
        // With repeated Ids, the last row of that Id becomes the parent the others find.
        if (FTreeMode) byId.insert(row.Id, line.first());
        lines << line;
    }
    // Parents are looked up only after every row is made, so a child may come before its parent. A
    // row goes to the top level when tree mode is off, its parent is absent, or its parent is
    // itself.
    for (int i = 0; i < lines.size(); ++i) {
        QStandardItem* parent = FTreeMode ? byId.value(FRows[i].ParentId) : nullptr;
        if (parent && parent != lines[i].first())
            parent->appendRow(lines[i]);
        else
            FModel->appendRow(lines[i]);
    }
}
