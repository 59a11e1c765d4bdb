/*
 * Implements "day [YYYY-MM-DD]", which shows one day's plan, by default today. The base is opened
 * and repeat series are extended to reach the date, so copies of repeating jobs exist before the
 * day is read. TDayContent then gives a layout of boxes, the jobs outside the calendar and the
 * day's totals. Boxes are walked in order of start time and written either as JSON, with keys in
 * alphabetical order, or as text lines.
 */
#include <algorithm>

#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CommandLine.h"
#include "calendar/DayContent.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

namespace {

// Writes one laid-out job as a JSON object in key order. End, Lane, LaneCount and Start are
// written only for a placed box. The plan-start fields are written only when the job has a start
// time.
void WriteBox(TCliJsonWriter& json, const TDayContent& day, const TLayoutBox& box, const TLayoutJob& job) {
    json.BeginObject();
    json.Field("Completed", day.Completed(box.IDJob));
    if (box.Placed) json.Field("End", FormatClock(box.End()));
    json.Field("IDJob", box.IDJob);
    if (box.Placed) {
        json.Field("Lane", box.Lane);
        json.Field("LaneCount", box.LaneCount);
    }
    json.Field("PlanJob", day.Title(box.IDJob));
    if (box.Placed) json.Field("Start", FormatClock(box.Start));
    json.DurationField("TimeFactExecution", job.TimeFactExecution);
    json.DurationField("TimePlanExecution", job.TimePlanExecution);
    if (job.HasStart()) {
        json.TimeField("TimePlanStart", job.TimePlanStart);
        json.Field("TimePlanStartisPlan", job.TimePlanStartisPlan);
    }
    json.EndObject();
}

}  // namespace

int TCommandLine::RunDay(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    // The words are "day" and at most one date.
    if (FArgs.Words().size() > 2) return Usage(QStringLiteral("лишние слова после даты"));
    TDateTime date = TClock::Today();
    if (FArgs.Words().size() == 2 && !ParseCliDate(FArgs.Word(1), date))
        return Usage(QStringLiteral("дата не в виде ГГГГ-ММ-ДД: ") + FArgs.Word(1));
    if (!OpenBase(data)) return 1;

    // A day whose repeat copies could not be made would be shown without them.
    if (!data.ExtendSeriesHorizon(date)) return HorizonFailed(data);
    const TDayContent day(data, date, 1440);
    // An error that the horizon records at any point up to here, including while the day is built,
    // ends the command the same way.
    if (!data.HorizonError().isEmpty()) return HorizonFailed(data);
    const TDayLayout& layout = day.Layout();
    // Indices are sorted instead of boxes because Boxes()[i] and Jobs()[i] must stay paired. The
    // sort is stable, so boxes with equal starts keep their layout order; starts 600, 540, 600
    // give the order 1, 0, 2.
    std::vector<int> order(layout.Count());
    for (int i = 0; i < layout.Count(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return layout.Boxes()[a].Start < layout.Boxes()[b].Start;
    });

    const TDayTotals& totals = day.Totals();
    if (FArgs.Flag(QStringLiteral("json"))) {
        // Keys in alphabetical order, as every other listing writes them.
        TCliOutput out(FOut);
        TCliJsonWriter json(out, TCliJsonWriter::TDocument::Object);
        json.DateField("JobDate", date);
        // Two passes keep the keys alphabetical. The first writes NotPlaced and then
        // NotPlacedCount; the second writes Other and then Placed. The fixed fields before and
        // after complete the order: JobDate … TotalJobs.
        for (const bool placed : {false, true}) {
            if (placed) {
                json.BeginArray("Other");
                for (const TDayOtherJob& job : day.OtherJobs()) {
                    json.BeginObject();
                    json.Field("Completed", job.Completed);
                    json.Field("IDJob", job.IDJob);
                    json.Field("NameImportance", job.NameImportance);
                    json.Field("PlanJob", job.PlanJob);
                    json.DurationField("TimeFactExecution", job.TimeFactExecution);
                    json.DurationField("TimePlanExecution", job.TimePlanExecution);
                    json.TimeField("TimePlanStart", job.TimePlanStart);
                    json.EndObject();
                }
                json.EndArray();
            }
            json.BeginArray(placed ? "Placed" : "NotPlaced");
            for (int i : order)
                if (layout.Boxes()[i].Placed == placed) WriteBox(json, day, layout.Boxes()[i], layout.Jobs()[i]);
            json.EndArray();
            if (!placed) json.Field("NotPlacedCount", layout.UnplacedCount());
        }
        json.DurationField("TimeFact", totals.Fact);
        json.DurationField("TimePlan", totals.Plan);
        json.Field("TotalJobs", totals.Count);
        json.Finish();
        return 0;
    }
    FOut << DaysToDate(date).toString(QStringLiteral("dd.MM.yyyy")) << QStringLiteral(": дел ") << totals.Count
         << QStringLiteral(", запланировано ") << FormatDuration(totals.Plan) << QStringLiteral(", учтено ")
         << FormatDuration(totals.Fact) << '\n';
    for (int i : order) {
        const TLayoutBox& box = layout.Boxes()[i];
        if (!box.Placed) continue;
        FOut << FormatClock(box.Start) << '-' << FormatClock(box.End()) << ' ';
        // Lane is zero-based, so it is shown plus one, for example "[2/3]"; the label appears only
        // when LaneCount is above 1.
        if (box.LaneCount > 1) FOut << '[' << box.Lane + 1 << '/' << box.LaneCount << "] ";
        FOut << (day.Completed(box.IDJob) ? QStringLiteral("✓ ") : QString()) << '#' << box.IDJob << ' '
             << CliPlainText(day.Title(box.IDJob)) << '\n';
    }
    // The heading and list of unplaced jobs appear only if at least one box was not placed.
    if (std::any_of(layout.Boxes().begin(), layout.Boxes().end(), [](const TLayoutBox& box) { return !box.Placed; })) {
        FOut << QStringLiteral("Не поместились (%1):\n").arg(layout.UnplacedCount());
        for (int i : order)
            if (!layout.Boxes()[i].Placed)
                FOut << "  #" << layout.Boxes()[i].IDJob << ' ' << CliPlainText(day.Title(layout.Boxes()[i].IDJob)) << '\n';
    }
    // Jobs outside the calendar come last and only when there are any.
    if (!day.OtherJobs().empty()) {
        FOut << QStringLiteral("Вне календаря:\n");
        for (const TDayOtherJob& job : day.OtherJobs()) FOut << "  #" << job.IDJob << ' ' << CliPlainText(job.PlanJob) << '\n';
    }
    return 0;
}
