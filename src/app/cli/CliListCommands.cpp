/*
 * Runs the "jobs" and "tasks" listings. Options are checked before the base is opened, the query
 * is built with bound parameters, and rows are read one at a time through TCliRows. Jobs and flat
 * task lists stream straight out as JSON, CSV or text and stop once the output fails. The task
 * tree is the one listing gathered whole in memory, because children must be grouped under their
 * parents before anything prints.
 */
#include <QHash>
#include <QSet>
#include <functional>

#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "lists/TaskListQuery.h"
#include "model/DmMain.h"
#include "reports/CsvField.h"
#include "storage/Clock.h"
#include "storage/TimeHelpers.h"

int TCommandLine::RunJobs(TdmMain& data) {
    const QStringList unknown =
        FArgs.Unknown({"home", "base", "yes", "no", "json", "csv", "from", "to", "filter", "completed"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    TDateTime from = 0, to = 0;
    if (!ParseCliDate(FArgs.Value(QStringLiteral("from")), from) || !ParseCliDate(FArgs.Value(QStringLiteral("to")), to))
        return Usage(QStringLiteral("нужны --from и --to в виде ГГГГ-ММ-ДД"));
    if (PeriodReversed(from, to)) return 2;
    // --completed defaults to 2, which adds no condition. A value of 0 or 1 keeps only jobs whose
    // Completed column equals it.
    const QString completed = FArgs.Value(QStringLiteral("completed"), QStringLiteral("2"));
    if (completed != QLatin1String("0") && completed != QLatin1String("1") && completed != QLatin1String("2"))
        return Usage(QStringLiteral("--completed принимает 0, 1 или 2"));
    const QString filter = FArgs.Value(QStringLiteral("filter"));
    if (!IsSearchTextValid(filter)) return Fail(QStringLiteral("В фильтре нужно не меньше трёх символов."));
    // The base is opened only after every argument check, so a usage error never opens it.
    if (!OpenBase(data)) return 1;

    // A list reaching into the future shows the repeat copies of that period too.
    if (!data.ExtendSeriesHorizon(to)) return HorizonFailed(data);
    QString sql = QStringLiteral(
        "select Job.IDJob, Job.JobDate, Job.PlanJob, Job.TimePlanStart, Job.TimePlanStartisPlan, "
        "Job.TimePlanExecution, Job.TimeFactExecution, Job.Completed, Job.FIDTask, Task.NameTask, "
        "Customer.NameCustomer, Project.NameProject from Job left join Task on Job.FIDTask=Task.IDTask "
        "left join Customer on Job.FidCustomer=Customer.IDCustomer left join Project on "
        "Job.FidProject=Project.IDProject where Job.JobDate between ? and ?");
    QVariantList params{DateOf(from), DateOf(to)};
    // Only "0" or "1" reaches this concatenation, because the check above refused every other
    // value.
    if (completed != QLatin1String("2")) sql += QStringLiteral(" and Job.Completed=") + completed;
    if (!filter.isEmpty() && filter != QLatin1String("**")) {
        sql += QStringLiteral(" and Job.PlanJob like ? escape '\\'");
        // A filter without stars matches anywhere in the title, so "report" becomes "*report*".
        // The filter "**" alone adds no condition.
        params << FilterToLikePattern(filter.contains(QLatin1Char('*')) ? filter : QLatin1Char('*') + filter + QLatin1Char('*'));
    }
    // Row by row from the engine to the output: memory stays flat whatever the period.
    TCliRows jobs(data, sql + QStringLiteral(" order by Job.JobDate, Job.TimePlanStart, Job.IDJob"), params);
    // These column numbers follow the select list above, and the two must change together or the
    // wrong columns are read. IDJob at the end of the order gives jobs with the same date and
    // start a fixed order.
    enum { cId, cDate, cTitle, cStart, cStartIsPlan, cPlan, cFact, cCompleted, cTask, cTaskName, cCustomer, cProject };

    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        while (jobs.Next() && !out.Failed()) {
            // Keys are written in alphabetical order so the text matches the layout QJsonDocument
            // would produce.
            json.BeginObject();
            json.Field("Completed", jobs.Integer(cCompleted) != 0);
            json.Field("FIDTask", jobs.Integer(cTask));
            json.Field("IDJob", jobs.Integer(cId));
            json.DateField("JobDate", jobs.Float(cDate));
            json.Field("NameCustomer", jobs.Utf8(cCustomer));
            json.Field("NameProject", jobs.Utf8(cProject));
            json.Field("NameTask", jobs.Utf8(cTaskName));
            json.Field("PlanJob", jobs.Utf8(cTitle));
            json.DurationField("TimeFactExecution", jobs.Float(cFact));
            json.DurationField("TimePlanExecution", jobs.Float(cPlan));
            json.TimeField("TimePlanStart", jobs.Float(cStart));
            json.EndObject();
        }
        json.Finish();
    } else if (FArgs.Flag(QStringLiteral("csv"))) {
        TCliOutput out(FOut);
        // The header's field order is the order each row writes below, and the two must change
        // together.
        out << "IDJob,JobDate,TimePlanStart,TimePlanExecution,TimeFactExecution,Completed,PlanJob,FIDTask,NameTask,"
               "NameCustomer,NameProject\n";
        QByteArray field;
        // Each text column is quoted by AppendCsvText into one buffer that is reused across
        // fields.
        const auto text = [&](int column) {
            field.resize(0);
            AppendCsvText(field, jobs.Utf8(column), ',');
            out << QByteArrayView(field);
        };
        while (jobs.Next() && !out.Failed()) {
            out.Number(jobs.Integer(cId));
            out << ',';
            out.Date(jobs.Float(cDate));
            out << ',';
            out.Time(jobs.Float(cStart));
            out << ',';
            out.Duration(jobs.Float(cPlan));
            out << ',';
            out.Duration(jobs.Float(cFact));
            // Completed is written as 1 or 0 together with the commas on both sides of it.
            out << (jobs.Integer(cCompleted) != 0 ? ",1," : ",0,");
            text(cTitle);
            out << ',';
            out.Number(jobs.Integer(cTask));
            out << ',';
            text(cTaskName);
            out << ',';
            text(cCustomer);
            out << ',';
            text(cProject);
            out << '\n';
        }
    } else {
        // The text listing writes through FOut directly and stops as soon as the stream reports an
        // error.
        while (jobs.Next() && FOut.status() == QTextStream::Ok) {
            const QString start = CliTime(jobs.Float(cStart));
            const QString task = jobs.Text(cTaskName);
            // Five spaces stand in for a missing start time so titles stay aligned with rows that
            // show "HH:MM". Titles and task names pass through CliPlainText.
            FOut << CliDate(jobs.Float(cDate)) << ' ' << (start.isEmpty() ? QStringLiteral("     ") : start) << ' '
                 << (jobs.Integer(cCompleted) != 0 ? QStringLiteral("✓") : QStringLiteral(" ")) << " #"
                 << jobs.Integer(cId) << ' ' << CliPlainText(jobs.Text(cTitle))
                 << (task.isEmpty() ? QString() : QStringLiteral(" [") + CliPlainText(task) + ']') << '\n';
        }
    }
    return 0;
}

int TCommandLine::RunTasks(TdmMain& data) {
    const QStringList unknown =
        FArgs.Unknown({"home", "base", "yes", "no", "json", "leaves", "filter", "overdue", "must-start", "without-jobs",
                       "project", "customer", "completed", "by-attention"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    TTaskListFilter filter;
    filter.OnlyLeaves = FArgs.Flag(QStringLiteral("leaves"));
    const bool byAttention = FArgs.Flag(QStringLiteral("by-attention"));
    // The attention value is shown only for leaf lists, in JSON and in text alike, so ordering by
    // it requires --leaves.
    if (byAttention && !filter.OnlyLeaves) return Usage(QStringLiteral("--by-attention только вместе с --leaves"));
    const QString completed = FArgs.Value(QStringLiteral("completed"), QStringLiteral("2"));
    if (completed != QLatin1String("0") && completed != QLatin1String("1") && completed != QLatin1String("2"))
        return Usage(QStringLiteral("--completed принимает 0, 1 или 2"));
    filter.Completed = completed.toInt();
    // Each given id must be a positive whole number. An option that is absent leaves its filter
    // field unchanged.
    for (const auto& [option, id] : {std::pair{QStringLiteral("project"), &filter.ProjectId},
                                     std::pair{QStringLiteral("customer"), &filter.CustomerId}}) {
        if (!FArgs.Has(option)) continue;
        bool ok = false;
        *id = FArgs.Value(option).toInt(&ok);
        if (!ok || *id <= 0) return Usage(QStringLiteral("--%1 номер записи").arg(option));
    }
    if (FArgs.Flag(QStringLiteral("overdue"))) filter.Overdue = 1;
    if (FArgs.Flag(QStringLiteral("must-start"))) filter.MustStart = 1;
    if (FArgs.Flag(QStringLiteral("without-jobs"))) filter.WithoutJobs = 1;
    const QString name = FArgs.Value(QStringLiteral("filter"));
    if (!IsSearchTextValid(name)) return Fail(QStringLiteral("В фильтре нужно не меньше трёх символов."));
    // A name made only of stars, such as "**", sets no name filter. Otherwise a name without stars
    // is wrapped, so "mail" becomes "*mail*".
    if (!QString(name).remove(QLatin1Char('*')).isEmpty())
        filter.NameFilter = name.contains(QLatin1Char('*')) ? name : QLatin1Char('*') + name + QLatin1Char('*');
    if (!OpenBase(data)) return 1;

    // The list's own statement (without its order line), with the start dates the output adds.
    QVariantList params;
    // TaskListStatement fills params with the values for its own placeholders.
    QStringList list = TaskListStatement(filter, TClock::Today(), params);
    // The last line is the list's order clause. It is dropped so the statement can serve as a
    // subquery with an order of its own.
    list.removeLast();
    const QString sql = QStringLiteral("select L.IDTask, L.NameTask, L.Percent, L.FIDParentTask, L.DatePlanCompletion, "
                                       "L.DateFactCompletion, L.Laboriousness, L.koefvnim, Task.DatePlanStart, "
                                       "Task.DateFactStart from (%1) as L join Task on Task.IDTask=L.IDTask ")
                            .arg(list.join(QLatin1Char('\n'))) +
                        (byAttention ? QStringLiteral("order by L.koefvnim desc, L.IDTask")
                                     : QStringLiteral("order by L.NameTask collate RUSSIAN, L.IDTask"));
    // These column numbers follow the select list above. L.IDTask at the end of each order keeps
    // equal names or equal attention values in a fixed order.
    enum { cId, cName, cPercent, cParent, cPlanDone, cFactDone, cEffort, cAttention, cPlanStart, cFactStart };
    TCliRows tasks(data, sql, params);

    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        while (tasks.Next() && !out.Failed()) {
            json.BeginObject();
            json.DateField("DateFactCompletion", tasks.Float(cFactDone));
            json.DateField("DateFactStart", tasks.Float(cFactStart));
            json.DateField("DatePlanCompletion", tasks.Float(cPlanDone));
            json.DateField("DatePlanStart", tasks.Float(cPlanStart));
            json.Field("FIDParentTask", tasks.Integer(cParent));
            json.Field("IDTask", tasks.Integer(cId));
            json.DurationField("Laboriousness", tasks.Float(cEffort));
            json.Field("NameTask", tasks.Utf8(cName));
            json.Field("Percent", tasks.Integer(cPercent));
            // koefvnim is written only for leaf lists.
            if (filter.OnlyLeaves) json.NumberField("koefvnim", tasks.Float(cAttention));
            json.EndObject();
        }
        json.Finish();
        return 0;
    }
    // A leaf list is flat, one line per task, and adds the attention value to two decimals when
    // the list is ordered by it.
    if (filter.OnlyLeaves) {
        while (tasks.Next() && FOut.status() == QTextStream::Ok) {
            // Each line shows the id, name, percent and planned completion date, with the date
            // empty when it is zero.
            FOut << '#' << tasks.Integer(cId) << ' ' << CliPlainText(tasks.Text(cName)) << "  " << tasks.Integer(cPercent)
                 << "% " << CliDate(tasks.Float(cPlanDone));
            if (byAttention) FOut << "  " << QString::number(tasks.Float(cAttention), 'f', 2);
            FOut << '\n';
        }
        return 0;
    }
    // The tree: children under their parent, each level by name; a task whose parent is not
    // listed (filtered out or gone) hangs at the top.
    struct TRow {
        int Id, Parent, Percent;
        QString Name;
    };
    QList<TRow> rows;
    // rowOf maps a task id to its index in rows, which tells whether a task's parent is in the
    // listing.
    QHash<int, int> rowOf;
    while (tasks.Next()) {
        rowOf.insert(tasks.Integer(cId), int(rows.size()));
        rows.append({tasks.Integer(cId), tasks.Integer(cParent), tasks.Integer(cPercent), tasks.Text(cName)});
    }
    QMultiHash<int, int> children;
    QList<int> top;
    for (int i = 0; i < rows.size(); ++i) {
        // A task with no parent (0), or one that names itself as its parent, goes to the top
        // rather than under itself.
        if (rows[i].Parent != 0 && rows[i].Parent != rows[i].Id && rowOf.contains(rows[i].Parent))
            children.insert(rows[i].Parent, i);
        else
            top << i;
    }
    QSet<int> printed;
    std::function<void(const QList<int>&, int)> print = [&](QList<int> level, int depth) {
        // Indices follow the query's name order, so sorting them restores name order within each
        // level, whatever order QMultiHash returns the children in.
        std::sort(level.begin(), level.end());
        for (int i : level) {
            if (printed.contains(i)) continue;  // a loop in a damaged base prints once
            printed.insert(i);
            // Each level of depth adds two spaces of indent, so a grandchild's line starts with
            // four spaces.
            FOut << QString(depth * 2, ' ') << '#' << rows[i].Id << ' ' << CliPlainText(rows[i].Name) << "  "
                 << rows[i].Percent << '%' << '\n';
            print(children.values(rows[i].Id), depth + 1);
        }
    };
    print(top, 0);
    return 0;
}
