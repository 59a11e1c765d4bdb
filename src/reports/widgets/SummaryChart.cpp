/*
 * Draws planned against spent hours as horizontal bars. SetRows keeps the top-level rows (ParentId
 * 0), orders them by Fact and then by Plan, both descending, and keeps the first kMaxBars under
 * their own names, folding the rest into one last bar. It stores the bars top-down in FCategories,
 * FPlanHours and FFactHours, then rebuilds the series and both axes from those lists. HourLabels
 * reads the texts back from the hour axis that SetRows built.
 */
#include "reports/widgets/SummaryChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

TSummaryChart::TSummaryChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    // The chart sits under its table: no frame of its own, every pixel for the bars and labels.
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    setMinimumHeight(220);
}

void TSummaryChart::SetRows(const QList<TSummaryRow>& rows) {
    QList<TSummaryRow> bars;
    for (const TSummaryRow& row : rows)
        if (row.ParentId == 0) bars << row;
    // stable_sort keeps the input order of rows that are equal in both Fact and Plan.
    std::stable_sort(bars.begin(), bars.end(), [](const TSummaryRow& a, const TSummaryRow& b) {
        return a.Fact != b.Fact ? a.Fact > b.Fact : a.Plan > b.Plan;
    });
    FCategories.clear();
    FPlanHours.clear();
    FFactHours.clear();
    for (int i = 0; i < bars.size(); ++i) {
        // The eleventh row opens the bar "Остальные" at zero, and it and every row after it add to
        // that last entry, so 13 rows give 11 bars, the last one summing rows 11 to 13.
        if (i == kMaxBars) {
            FCategories << QStringLiteral("Остальные");
            FPlanHours << 0;
            FFactHours << 0;
        }
        if (i >= kMaxBars) {
            // Plan and Fact are multiplied by 24 to give the hours the axis is titled in.
            FPlanHours.last() += bars[i].Plan * 24;
            FFactHours.last() += bars[i].Fact * 24;
            continue;
        }
        FCategories << bars[i].Name;
        FPlanHours << bars[i].Plan * 24;
        FFactHours << bars[i].Fact * 24;
    }

    auto* plan = new QBarSet(QStringLiteral("План"));
    auto* fact = new QBarSet(QStringLiteral("Факт"));
    QStringList axisNames;
    double largest = 0;
    // A horizontal series draws its first category at the bottom: feed it from the last bar up.
    for (qsizetype i = FCategories.size() - 1; i >= 0; --i) {
        *plan << FPlanHours[i];
        *fact << FFactHours[i];
        axisNames << FCategories[i];
        largest = std::max({largest, FPlanHours[i], FFactHours[i]});
    }
    auto* series = new QHorizontalBarSeries;
    series->append(plan);
    series->append(fact);

    QChart* view = chart();
    // removeAllSeries deletes the old series, but removeAxis hands each axis back to the caller,
    // so the axes are deleted here.
    view->removeAllSeries();
    for (QAbstractAxis* axis : view->axes()) {
        view->removeAxis(axis);
        delete axis;
    }
    view->addSeries(series);
    // Nothing to show: no axes either, rather than a scale of nothing.
    if (FCategories.isEmpty()) return;
    auto* names = new QBarCategoryAxis;
    names->append(axisNames);
    view->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto* hours = new QValueAxis;
    hours->setLabelFormat(QStringLiteral("%.0f"));
    hours->setTitleText(QStringLiteral("часы"));
    // The top is 5% above the longest bar. Past 4 hours, five ticks are rounded by
    // applyNiceNumbers, so a largest value of 20 asks for 0 to 21 before rounding.
    if (largest * 1.05 > 4) {
        hours->setRange(0, largest * 1.05);
        hours->setTickCount(5);
        hours->applyNiceNumbers();
    } else {
        // A tick per whole hour, so that no two ticks read alike.
        const int top = std::max(1, int(std::ceil(largest * 1.05)));
        hours->setRange(0, top);
        hours->setTickCount(top + 1);
    }
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    names->setLabelsFont(small);
    hours->setLabelsFont(small);
    hours->setTitleFont(small);
    view->addAxis(hours, Qt::AlignBottom);
    series->attachAxis(hours);
}

// Recomputes each tick from min, max and tickCount in the axis's own format, so 0 to 3 with four
// ticks gives a step of 1 and "0" to "3". Only value axes with at least two ticks count.
QStringList TSummaryChart::HourLabels() const {
    QStringList labels;
    for (QAbstractAxis* axis : chart()->axes(Qt::Horizontal)) {
        const auto* hours = qobject_cast<QValueAxis*>(axis);
        if (!hours || hours->tickCount() < 2) continue;
        const double step = (hours->max() - hours->min()) / (hours->tickCount() - 1);
        for (int i = 0; i < hours->tickCount(); ++i)
            labels << QString::asprintf(hours->labelFormat().toLatin1().constData(), hours->min() + i * step);
    }
    return labels;
}
