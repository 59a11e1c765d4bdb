#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "app/cli/CliFormat.h"
#include "app/cli/CommandLine.h"
#include "calendar/DayContent.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

namespace {

QJsonObject BoxJson(const TDayContent& day, const TLayoutBox& box, const TLayoutJob& job) {
    QJsonObject object{{"IDJob", box.IDJob},
                       {"PlanJob", day.Title(box.IDJob)},
                       {"TimePlanExecution", CliDuration(job.TimePlanExecution)},
                       {"TimeFactExecution", CliDuration(job.TimeFactExecution)},
                       {"Completed", day.Completed(box.IDJob)}};
    if (job.HasStart()) {
        object.insert("TimePlanStart", CliTime(job.TimePlanStart));
        object.insert("TimePlanStartisPlan", job.TimePlanStartisPlan);
    }
    if (box.Placed) {
        object.insert("Start", FormatClock(box.Start));
        object.insert("End", FormatClock(box.End()));
        object.insert("Lane", box.Lane);
        object.insert("LaneCount", box.LaneCount);
    }
    return object;
}

}  // namespace

int TCommandLine::RunDay(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (FArgs.Words().size() > 2) return Usage(QStringLiteral("лишние слова после даты"));
    TDateTime date = TClock::Today();
    if (FArgs.Words().size() == 2 && !ParseCliDate(FArgs.Word(1), date))
        return Usage(QStringLiteral("дата не в виде ГГГГ-ММ-ДД: ") + FArgs.Word(1));
    if (!OpenBase(data)) return 1;

    // A day whose repeat copies could not be made would be shown without them.
    if (!data.ExtendSeriesHorizon(date)) return HorizonFailed(data);
    const TDayContent day(data, date, 1440);
    if (!data.HorizonError().isEmpty()) return HorizonFailed(data);
    const TDayLayout& layout = day.Layout();
    std::vector<int> order(layout.Count());
    for (int i = 0; i < layout.Count(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return layout.Boxes()[a].Start < layout.Boxes()[b].Start;
    });

    const TDayTotals& totals = day.Totals();
    if (FArgs.Flag(QStringLiteral("json"))) {
        QJsonArray placed, notPlaced, others;
        for (int i : order) {
            const QJsonObject object = BoxJson(day, layout.Boxes()[i], layout.Jobs()[i]);
            (layout.Boxes()[i].Placed ? placed : notPlaced).append(object);
        }
        for (const TDayOtherJob& job : day.OtherJobs()) {
            others.append(QJsonObject{{"IDJob", job.IDJob},
                                      {"PlanJob", job.PlanJob},
                                      {"TimePlanStart", CliTime(job.TimePlanStart)},
                                      {"TimePlanExecution", CliDuration(job.TimePlanExecution)},
                                      {"TimeFactExecution", CliDuration(job.TimeFactExecution)},
                                      {"Completed", job.Completed},
                                      {"NameImportance", job.NameImportance}});
        }
        const QJsonObject result{{"JobDate", CliDate(date)},
                                 {"Placed", placed},
                                 {"NotPlaced", notPlaced},
                                 {"NotPlacedCount", layout.UnplacedCount()},
                                 {"Other", others},
                                 {"TotalJobs", totals.Count},
                                 {"TimePlan", FormatDuration(totals.Plan)},
                                 {"TimeFact", FormatDuration(totals.Fact)}};
        FOut << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
        return 0;
    }
    FOut << DaysToDate(date).toString(QStringLiteral("dd.MM.yyyy")) << QStringLiteral(": дел ") << totals.Count
         << QStringLiteral(", запланировано ") << FormatDuration(totals.Plan) << QStringLiteral(", учтено ")
         << FormatDuration(totals.Fact) << '\n';
    for (int i : order) {
        const TLayoutBox& box = layout.Boxes()[i];
        if (!box.Placed) continue;
        FOut << FormatClock(box.Start) << '-' << FormatClock(box.End()) << ' ';
        if (box.LaneCount > 1) FOut << '[' << box.Lane + 1 << '/' << box.LaneCount << "] ";
        FOut << (day.Completed(box.IDJob) ? QStringLiteral("✓ ") : QString()) << '#' << box.IDJob << ' '
             << CliPlainText(day.Title(box.IDJob)) << '\n';
    }
    if (std::any_of(layout.Boxes().begin(), layout.Boxes().end(), [](const TLayoutBox& box) { return !box.Placed; })) {
        FOut << QStringLiteral("Не поместились (%1):\n").arg(layout.UnplacedCount());
        for (int i : order)
            if (!layout.Boxes()[i].Placed)
                FOut << "  #" << layout.Boxes()[i].IDJob << ' ' << CliPlainText(day.Title(layout.Boxes()[i].IDJob)) << '\n';
    }
    if (!day.OtherJobs().empty()) {
        FOut << QStringLiteral("Вне календаря:\n");
        for (const TDayOtherJob& job : day.OtherJobs()) FOut << "  #" << job.IDJob << ' ' << CliPlainText(job.PlanJob) << '\n';
    }
    return 0;
}
