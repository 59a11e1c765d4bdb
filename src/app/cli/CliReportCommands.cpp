/*
 * Runs the report summary and report jobs commands, writing text, JSON, CSV or XLSX. Both commands
 * validate their options, including ReadReportPeriod's checks, before opening the base, and then
 * extend repeat series to the period's end so that repeat copies are counted. The summary builds
 * one report and shows it in any format. The jobs report takes its spreadsheet table from the
 * report code, while for text and JSON it streams the job list's own query with a replaced column
 * list. WriteReportTable is the shared output path for CSV and XLSX.
 */
#include <QDir>

#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "lists/JobListQuery.h"
#include "model/DmMain.h"
#include "reports/CsvWriter.h"
#include "reports/ExportFileText.h"
#include "reports/JobReport.h"
#include "reports/SummaryReport.h"
#include "reports/SummaryShownRows.h"
#include "reports/SummaryTable.h"
#include "reports/XlsxWriter.h"

namespace {

// The report's columns for text and JSON, with the job's number.
const QString kJobReportColumns = QStringLiteral(
    "select Job.IDJob, Job.JobDate, Job.TimePlanExecution, Job.TimeFactExecution, "
    "Importance.NameImportance, "
    "Job.PlanJob, Job.Maked, Task.NameTask, Project.NameProject, Person.NamePerson, "
    "Customer.NameCustomer, "
    "KindJob.NameKindJob, JobPlace.NameJobPlace");

// A positive record number, or false.
bool ParseId(const QString& text, int& id) {
    // id is written even when the result is false. Examples: "12" gives true, while "0", "-4" and
    // "x" give false.
    bool ok = false;
    id = text.toInt(&ok);
    return ok && id > 0;
}

}  // namespace

int TCommandLine::RunReport(TdmMain& data) {
    // Word(1) picks the report; anything else gets a usage message.
    const QString kind = FArgs.Word(1);
    if (kind == QLatin1String("summary")) return RunSummaryReport(data);
    if (kind == QLatin1String("jobs")) return RunJobReport(data);
    return Usage(QStringLiteral("нужно report summary или report jobs"));
}

bool TCommandLine::ReadReportPeriod(TDateTime& from, TDateTime& to, QString& problem) {
    // A missing or malformed --from or --to gives the same message.
    if (!ParseCliDate(FArgs.Value(QStringLiteral("from")), from) ||
        !ParseCliDate(FArgs.Value(QStringLiteral("to")), to)) {
        problem = QStringLiteral("нужны --from и --to в виде ГГГГ-ММ-ДД");
        return false;
    }
    // Example: --json --csv counts 2 and is refused; no format flag at all means plain text.
    const int formats = int(FArgs.Flag(QStringLiteral("json"))) +
                        int(FArgs.Flag(QStringLiteral("csv"))) +
                        int(FArgs.Has(QStringLiteral("xlsx")));
    if (formats > 1) {
        problem = QStringLiteral("нужен один из --json, --csv, --xlsx");
        return false;
    }
    if (FArgs.Has(QStringLiteral("xlsx")) && FArgs.Value(QStringLiteral("xlsx")).isEmpty()) {
        problem = QStringLiteral("пустое имя файла в --xlsx");
        return false;
    }
    return true;
}

// Callers reach this only when --csv or --xlsx was given; without --xlsx it writes CSV to standard
// output.
int TCommandLine::WriteReportTable(const TExportTable& table) {
    if (FArgs.Has(QStringLiteral("xlsx"))) {
        // A relative file name is resolved against the current directory.
        const QString path = QDir::current().absoluteFilePath(FArgs.Value(QStringLiteral("xlsx")));
        QString reason;
        if (!WriteXlsx(table, path, &reason)) return Fail(ExportErrorMessage(reason));
        return 0;
    }
    TCliOutput out(FOut);
    out << QByteArrayView(CsvText(table));
    return 0;
}

int TCommandLine::RunSummaryReport(TdmMain& data) {
    const QStringList unknown =
        FArgs.Unknown({"home", "base", "yes", "no", "json", "csv", "xlsx", "from", "to", "by"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    // The command line must contain exactly "report summary".
    if (!CheckWordCount(2)) return 2;
    // An absent or unknown --by word leaves grouping empty and produces the usage message.
    const auto grouping = SummaryGroupingFromWord(FArgs.Value(QStringLiteral("by")));
    if (!grouping)
        return Usage(QStringLiteral("--by принимает task, project, customer или category"));
    TDateTime from = 0, to = 0;
    QString problem;
    if (!ReadReportPeriod(from, to, problem)) return Usage(problem);
    // PeriodReversed returns false when the period is in order; when it returns true, the command
    // exits with 2.
    if (PeriodReversed(from, to)) return 2;
    if (!OpenBase(data)) return 1;
    // The repeat copies of the period count as the calendar shows them.
    if (!data.ExtendSeriesHorizon(to)) return HorizonFailed(data);

    // The JSON, CSV/XLSX and text branches below all show this single report.
    const TSummaryReport report = BuildSummary(data, *grouping, from, to);
    const QList<TSummaryShownRow> rows = SummaryShownRows(report, *grouping);
    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        // The document is one object, with its keys written in alphabetical order.
        TCliJsonWriter json(out, TCliJsonWriter::TDocument::Object);
        json.DateField("From", from);
        json.Field("Grouping", SummaryGroupingWord(*grouping));
        json.BeginArray("Rows");
        for (const TSummaryShownRow& shown : rows) {
            json.BeginObject();
            json.DurationField("Fact", shown.Row->Fact);
            json.Field("IDParent", shown.Row->ParentId);
            json.Field("Name", shown.Row->Name);
            json.DurationField("Plan", shown.Row->Plan);
            json.Field("id", shown.Row->Id);
            json.EndObject();
        }
        json.EndArray();
        json.DateField("To", to);
        json.DurationField("TotalFact", report.TotalFact);
        json.DurationField("TotalPlan", report.TotalPlan);
        json.Finish();
        return 0;
    }
    if (FArgs.Flag(QStringLiteral("csv")) || FArgs.Has(QStringLiteral("xlsx"))) {
        return WriteReportTable(SummaryTable(report, *grouping));
    }
    QStringList names;
    // The name column is as wide as the longest indented name, and never narrower than "Итого" (5
    // characters).
    int width = int(QStringLiteral("Итого").size());
    for (const TSummaryShownRow& shown : rows) {
        names << CliPlainText(SummaryIndentedName(*shown.Row, shown.Depth));
        width = std::max(width, int(names.last().size()));
    }
    const auto line = [&](const QString& name, const QString& plan, const QString& fact) {
        // 13 and 9 are the lengths of the headers "Запланировано" and "Потрачено", so the headers
        // and the figures line up.
        FOut << name.leftJustified(width) << "  " << plan.rightJustified(13) << "  "
             << fact.rightJustified(9) << '\n';
    };
    line(SummaryNameTitle(*grouping), QStringLiteral("Запланировано"), QStringLiteral("Потрачено"));
    for (int i = 0; i < rows.size(); ++i)
        line(names[i], FormatDurationHours(rows[i].Row->Plan),
             FormatDurationHours(rows[i].Row->Fact));
    line(QStringLiteral("Итого"), FormatDurationHours(report.TotalPlan),
         FormatDurationHours(report.TotalFact));
    return 0;
}

int TCommandLine::RunJobReport(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json", "csv", "xlsx",
                                               "from", "to", "place", "project", "customer"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    // The command line must contain exactly "report jobs".
    if (!CheckWordCount(2)) return 2;
    TDateTime from = 0, to = 0;
    QString problem;
    if (!ReadReportPeriod(from, to, problem)) return Usage(problem);
    if (PeriodReversed(from, to)) return 2;
    TJobReportFilter filter;
    filter.From = from;
    filter.To = to;
    if (FArgs.Has(QStringLiteral("place"))) {
        // Example: "3, 5" gives PlaceIds {3, 5}; "3,,5" fails on the empty part.
        for (const QString& part : FArgs.Value(QStringLiteral("place")).split(QLatin1Char(','))) {
            int id = 0;
            if (!ParseId(part.trimmed(), id))
                return Usage(QStringLiteral("--place номера мест через запятую"));
            filter.PlaceIds << id;
        }
    }
    // The pointers let the one loop parse each option straight into its filter field.
    for (const auto& [option, id] : {std::pair{QStringLiteral("project"), &filter.ProjectId},
                                     std::pair{QStringLiteral("customer"), &filter.CustomerId}}) {
        if (FArgs.Has(option) && !ParseId(FArgs.Value(option), *id))
            return Usage(QStringLiteral("--%1 номер записи").arg(option));
    }
    if (!OpenBase(data)) return 1;
    if (!data.ExtendSeriesHorizon(to)) return HorizonFailed(data);

    // The spreadsheet gets the table the report window exports.
    if (FArgs.Flag(QStringLiteral("csv")) || FArgs.Has(QStringLiteral("xlsx")))
        return WriteReportTable(JobReportTable(data, filter));

    // Text and JSON stream the job list's own joins, filter and order, with the report's columns.
    QVariantList params;
    // params receives the filter's values in the order the statement expects them.
    QStringList lines = JobListStatement(JobReportListFilter(filter), JobListOrder(), params);
    lines[0] = kJobReportColumns;
    TCliRows jobs(data, lines.join(QLatin1Char('\n')), params);
    // These indexes follow the order of kJobReportColumns.
    enum {
        cId,
        cDate,
        cPlan,
        cFact,
        cImportance,
        cTitle,
        cMaked,
        cTask,
        cProject,
        cPerson,
        cCustomer,
        cKind,
        cPlace
    };
    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        while (jobs.Next() && !out.Failed()) {
            json.BeginObject();
            json.Field("IDJob", jobs.Integer(cId));
            json.DateField("JobDate", jobs.Float(cDate));
            json.Field("Maked", jobs.Utf8(cMaked));
            json.Field("NameCustomer", jobs.Utf8(cCustomer));
            json.Field("NameImportance", jobs.Utf8(cImportance));
            json.Field("NameJobPlace", jobs.Utf8(cPlace));
            json.Field("NameKindJob", jobs.Utf8(cKind));
            json.Field("NamePerson", jobs.Utf8(cPerson));
            json.Field("NameProject", jobs.Utf8(cProject));
            json.Field("NameTask", jobs.Utf8(cTask));
            json.Field("PlanJob", jobs.Utf8(cTitle));
            json.DurationField("TimeFactExecution", jobs.Float(cFact));
            json.DurationField("TimePlanExecution", jobs.Float(cPlan));
            json.EndObject();
        }
        json.Finish();
        return 0;
    }
    while (jobs.Next() && FOut.status() == QTextStream::Ok) {
        QStringList links;
        // Only the links that are not empty are shown, joined with " / " inside brackets.
        for (int column : {cTask, cProject, cCustomer, cPlace})
            if (!jobs.Text(column).isEmpty()) links << CliPlainText(jobs.Text(column));
        // Example line: "<date> <plan> <fact> #42 <title> [<task> / <project>]", with plan and
        // fact right-justified to 6 characters.
        FOut << CliDate(jobs.Float(cDate)) << ' '
             << FormatDurationHours(jobs.Float(cPlan)).rightJustified(6) << ' '
             << FormatDurationHours(jobs.Float(cFact)).rightJustified(6) << " #"
             << jobs.Integer(cId) << ' ' << CliPlainText(jobs.Text(cTitle))
             << (links.isEmpty() ? QString()
                                 : QStringLiteral(" [") + links.join(QStringLiteral(" / ")) + ']')
             << '\n';
    }
    return 0;
}
