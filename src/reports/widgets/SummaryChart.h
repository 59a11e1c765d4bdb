#pragma once

#include <QChartView>
#include <QStringList>

#include "reports/SummaryReport.h"

// Planned against spent hours per row of a summary grouping as horizontal bars: the rows with the
// most spent time first, beyond the first ten the rest summed as one bar "Остальные". In the task
// grouping only the top-level tasks are bars, each carrying its subtasks, so no hour counts twice.
class TSummaryChart : public QChartView {
    Q_OBJECT
  public:
    static constexpr int kMaxBars = 10;

    explicit TSummaryChart(QWidget* parent = nullptr);

    // The bars of the rows, each named by its row; no rows leave the chart empty, without axes.
    void SetRows(const QList<TSummaryRow>& rows);
    // The texts of the hour scale from left to right; empty when the chart has none.
    QStringList HourLabels() const;
    // Bar labels from the top of the chart down.
    const QStringList& Categories() const { return FCategories; }
    // Hours of each bar, in the order of Categories.
    const QList<double>& PlanHours() const { return FPlanHours; }
    const QList<double>& FactHours() const { return FFactHours; }

  private:
    QStringList FCategories;
    QList<double> FPlanHours;
    QList<double> FFactHours;
};
