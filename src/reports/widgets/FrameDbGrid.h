#pragma once

#include <QList>
#include <QWidget>

#include "reports/SummaryReport.h"

class QStandardItemModel;
class QTreeView;
class TGridFooter;

// Read-only table of one summary grouping: name, planned and spent time, spent as a percentage of
// planned and of the period's spent total, with the totals in a footer row. Shown as a tree by
// Id and ParentId in tree mode, else as a flat list; sorted by spent time, largest first. In a tree
// the row of jobs without a link stands last at the top level, apart from the tree.
class TFramedbgrid : public QWidget {
    Q_OBJECT
  public:
    enum TColumn {
        ColumnName,
        ColumnPlan,
        ColumnFact,
        ColumnPercentChange,
        ColumnPercentTotal,
        ColumnCount
    };

    explicit TFramedbgrid(QWidget* parent = nullptr);

    void SetNameTitle(const QString& title);
    void SetTotalPlan(double plan);
    void SetTotalFact(double fact);
    void SetTreeMode(bool on) { FTreeMode = on; }
    // Takes a copy of the rows; ShowTotals shows them.
    void SetSource(const QList<TSummaryRow>& rows) { FRows = rows; }
    void ShowTotals();
    // No rows and an empty footer, for a period that was refused.
    void Clear();

    QTreeView* View() const { return FView; }
    QStandardItemModel* Model() const { return FModel; }
    QString FooterText(int column) const;

  private:
    void Fill();

    QStandardItemModel* FModel;
    QTreeView* FView;
    TGridFooter* FFooter;
    QList<TSummaryRow> FRows;
    double FTotalPlan = 0;
    double FTotalFact = 0;
    bool FTreeMode = false;
    bool FShown = false;
};
