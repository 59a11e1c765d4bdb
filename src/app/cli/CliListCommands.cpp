#include <QJsonArray>
#include <QJsonObject>

#include "app/cli/CliFormat.h"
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
    auto jobs = data.OpenSQL(sql + QStringLiteral(" order by Job.JobDate, Job.TimePlanStart, Job.IDJob"), params);

    const QStringList columns{"IDJob", "JobDate", "TimePlanStart", "TimePlanExecution", "TimeFactExecution",
                              "Completed", "PlanJob", "FIDTask", "NameTask", "NameCustomer", "NameProject"};
    auto fields = [&](const TMyQuery& row) {
        return QStringList{QString::number(row.AsInteger("IDJob")), CliDate(row.AsFloat("JobDate")),
                           CliTime(row.AsFloat("TimePlanStart")), CliDuration(row.AsFloat("TimePlanExecution")),
                           CliDuration(row.AsFloat("TimeFactExecution")), row.AsBoolean("Completed") ? "1" : "0",
                           row.AsString("PlanJob"), QString::number(row.AsInteger("FIDTask")),
                           row.AsString("NameTask"), row.AsString("NameCustomer"), row.AsString("NameProject")};
    };
    if (FArgs.Flag(QStringLiteral("json"))) {
        QJsonArray array;
        for (; !jobs->Eof(); jobs->Next()) {
            const QStringList values = fields(*jobs);
            QJsonObject object;
            for (int i = 0; i < columns.size(); ++i) object.insert(columns[i], values[i]);
            object["IDJob"] = jobs->AsInteger("IDJob");
            object["FIDTask"] = jobs->AsInteger("FIDTask");
            object["Completed"] = jobs->AsBoolean("Completed");
            array.append(object);
        }
        FOut << JsonText(array);
    } else if (FArgs.Flag(QStringLiteral("csv"))) {
        FOut << CsvLine(columns) << '\n';
        for (; !jobs->Eof(); jobs->Next()) FOut << CsvLine(fields(*jobs)) << '\n';
    } else {
        for (; !jobs->Eof(); jobs->Next()) {
            const QStringList values = fields(*jobs);
            FOut << values[1] << ' ' << (values[2].isEmpty() ? QStringLiteral("     ") : values[2]) << ' '
                 << (jobs->AsBoolean("Completed") ? QStringLiteral("✓") : QStringLiteral(" ")) << " #" << values[0] << ' '
                 << values[6] << (values[8].isEmpty() ? QString() : QStringLiteral(" [") + values[8] + ']') << '\n';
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
        QJsonArray array;
        for (; !tasks->Eof(); tasks->Next()) {
            array.append(QJsonObject{{"IDTask", tasks->AsInteger("IDTask")},
                                     {"NameTask", tasks->AsString("NameTask")},
                                     {"FIDParentTask", tasks->AsInteger("FIDParentTask")},
                                     {"DatePlanStart", CliDate(tasks->AsFloat("DatePlanStart"))},
                                     {"DatePlanCompletion", CliDate(tasks->AsFloat("DatePlanCompletion"))},
                                     {"DateFactStart", CliDate(tasks->AsFloat("DateFactStart"))},
                                     {"DateFactCompletion", CliDate(tasks->AsFloat("DateFactCompletion"))},
                                     {"Laboriousness", FormatHours(tasks->AsFloat("Laboriousness"))},
                                     {"Percent", tasks->AsInteger("Percent")}});
        }
        FOut << JsonText(array);
        return 0;
    }
    if (FArgs.Flag(QStringLiteral("leaves"))) {
        for (; !tasks->Eof(); tasks->Next())
            FOut << '#' << tasks->AsInteger("IDTask") << ' ' << tasks->AsString("NameTask") << "  "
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
            FOut << QString(depth * 2, ' ') << '#' << id << ' ' << tasks->AsString("NameTask") << "  "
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
