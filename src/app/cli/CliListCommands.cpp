#include <QHash>
#include <QSet>
#include <functional>

#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "storage/TimeHelpers.h"

int TCommandLine::RunJobs(TdmMain& data) {
    const QStringList unknown =
        FArgs.Unknown({"home", "base", "yes", "no", "json", "csv", "from", "to", "filter", "completed"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    TDateTime from = 0, to = 0;
    if (!ParseCliDate(FArgs.Value(QStringLiteral("from")), from) || !ParseCliDate(FArgs.Value(QStringLiteral("to")), to))
        return Usage(QStringLiteral("нужны --from и --to в виде ГГГГ-ММ-ДД"));
    const QString completed = FArgs.Value(QStringLiteral("completed"), QStringLiteral("2"));
    if (completed != QLatin1String("0") && completed != QLatin1String("1") && completed != QLatin1String("2"))
        return Usage(QStringLiteral("--completed принимает 0, 1 или 2"));
    const QString filter = FArgs.Value(QStringLiteral("filter"));
    if (!IsSearchTextValid(filter)) return Fail(QStringLiteral("В фильтре нужно не меньше трёх символов."));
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
    if (completed != QLatin1String("2")) sql += QStringLiteral(" and Job.Completed=") + completed;
    if (!filter.isEmpty() && filter != QLatin1String("**")) {
        sql += QStringLiteral(" and Job.PlanJob like ? escape '\\'");
        params << FilterToLikePattern(filter.contains(QLatin1Char('*')) ? filter : QLatin1Char('*') + filter + QLatin1Char('*'));
    }
    // Row by row from the engine to the output: memory stays flat whatever the period.
    TCliRows jobs(data.Handle(), sql + QStringLiteral(" order by Job.JobDate, Job.TimePlanStart, Job.IDJob"), params);
    enum { cId, cDate, cTitle, cStart, cStartIsPlan, cPlan, cFact, cCompleted, cTask, cTaskName, cCustomer, cProject };

    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        while (jobs.Next() && !out.Failed()) {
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
        out << "IDJob,JobDate,TimePlanStart,TimePlanExecution,TimeFactExecution,Completed,PlanJob,FIDTask,NameTask,"
               "NameCustomer,NameProject\n";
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
            out << (jobs.Integer(cCompleted) != 0 ? ",1," : ",0,");
            CsvField(out, jobs.Utf8(cTitle));
            out << ',';
            out.Number(jobs.Integer(cTask));
            out << ',';
            CsvField(out, jobs.Utf8(cTaskName));
            out << ',';
            CsvField(out, jobs.Utf8(cCustomer));
            out << ',';
            CsvField(out, jobs.Utf8(cProject));
            out << '\n';
        }
    } else {
        while (jobs.Next() && FOut.status() == QTextStream::Ok) {
            const QString start = CliTime(jobs.Float(cStart));
            const QString task = jobs.Text(cTaskName);
            FOut << CliDate(jobs.Float(cDate)) << ' ' << (start.isEmpty() ? QStringLiteral("     ") : start) << ' '
                 << (jobs.Integer(cCompleted) != 0 ? QStringLiteral("✓") : QStringLiteral(" ")) << " #"
                 << jobs.Integer(cId) << ' ' << CliPlainText(jobs.Text(cTitle))
                 << (task.isEmpty() ? QString() : QStringLiteral(" [") + CliPlainText(task) + ']') << '\n';
        }
    }
    return 0;
}

int TCommandLine::RunTasks(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json", "leaves"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    if (!OpenBase(data)) return 1;
    QString sql = QStringLiteral("select * from Task");
    if (FArgs.Flag(QStringLiteral("leaves")))
        sql += QStringLiteral(" where IDTask not in (select FIDParentTask from Task where FIDParentTask is not null)");
    auto tasks = data.OpenSQL(sql + QStringLiteral(" order by NameTask collate RUSSIAN"));
    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        for (; !tasks->Eof() && !out.Failed(); tasks->Next()) {
            json.BeginObject();
            json.DateField("DateFactCompletion", tasks->AsFloat("DateFactCompletion"));
            json.DateField("DateFactStart", tasks->AsFloat("DateFactStart"));
            json.DateField("DatePlanCompletion", tasks->AsFloat("DatePlanCompletion"));
            json.DateField("DatePlanStart", tasks->AsFloat("DatePlanStart"));
            json.Field("FIDParentTask", tasks->AsInteger("FIDParentTask"));
            json.Field("IDTask", tasks->AsInteger("IDTask"));
            json.Field("Laboriousness", FormatHours(tasks->AsFloat("Laboriousness")));
            json.Field("NameTask", tasks->AsString("NameTask"));
            json.Field("Percent", tasks->AsInteger("Percent"));
            json.EndObject();
        }
        json.Finish();
        return 0;
    }
    if (FArgs.Flag(QStringLiteral("leaves"))) {
        for (; !tasks->Eof(); tasks->Next())
            FOut << '#' << tasks->AsInteger("IDTask") << ' ' << CliPlainText(tasks->AsString("NameTask")) << "  "
                 << tasks->AsInteger("Percent") << "% " << CliDate(tasks->AsFloat("DatePlanCompletion")) << '\n';
        return 0;
    }
    // The tree: children under their parent, each level sorted by name.
    QMultiHash<int, int> children;
    QHash<int, int> rowOf;
    for (; !tasks->Eof(); tasks->Next()) {
        rowOf.insert(tasks->AsInteger("IDTask"), tasks->RecNo());
        children.insert(tasks->AsInteger("FIDParentTask"), tasks->AsInteger("IDTask"));
    }
    QSet<int> printed;
    std::function<void(int, int)> print = [&](int parent, int depth) {
        QList<int> ids = children.values(parent);
        std::sort(ids.begin(), ids.end(), [&](int a, int b) { return rowOf[a] < rowOf[b]; });
        for (int id : ids) {
            if (printed.contains(id)) continue;  // a loop in a damaged base prints once
            printed.insert(id);
            tasks->MoveTo(rowOf[id]);
            FOut << QString(depth * 2, ' ') << '#' << id << ' ' << CliPlainText(tasks->AsString("NameTask")) << "  "
                 << tasks->AsInteger("Percent") << '%' << '\n';
            print(id, depth + 1);
        }
    };
    print(0, 0);
    // Tasks whose parent no longer exists hang at the top.
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        if (it.key() != 0 && !rowOf.contains(it.key())) print(it.key(), 0);
    return 0;
}
