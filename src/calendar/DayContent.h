#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

#include "calendar/DayLayout.h"
#include "model/DayTotals.h"

class TdmMain;

// A job of the day that the column does not lay out.
struct TDayOtherJob {
    int IDJob = 0;
    QString PlanJob;
    TDateTime TimePlanStart = 0;
    TDateTime TimePlanExecution = 0;
    TDateTime TimeFactExecution = 0;
    bool Completed = false;
    QString NameImportance;
};

// What one day shows: the column's layout with the titles of its jobs, the other jobs of the date
// and the day's totals. Loading it extends the repeat series up to the date, as viewing a day does.
class TDayContent {
public:
    TDayContent(TdmMain& data, TDateTime date, int pixelsPerDay);

    TDateTime Date() const { return FDate; }
    const TDayLayout& Layout() const { return FLayout; }
    TDayLayout& Layout() { return FLayout; }
    // Title and completion of a laid-out job.
    QString Title(int idJob) const { return FTitles.value(idJob); }
    bool Completed(int idJob) const { return FCompleted.contains(idJob); }
    const std::vector<TDayOtherJob>& OtherJobs() const { return FOtherJobs; }
    const TDayTotals& Totals() const { return FTotals; }

    // Reads the row of a column job into the layout's form.
    static TLayoutJob LayoutJobOf(const class TMyQuery& row);

private:
    TDateTime FDate;
    TDayLayout FLayout;
    QHash<int, QString> FTitles;
    QSet<int> FCompleted;
    std::vector<TDayOtherJob> FOtherJobs;
    TDayTotals FTotals;
};
