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

    void SetRows(const QList<TSummaryRow>& rows, const QString& noneName);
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
