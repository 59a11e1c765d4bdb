/*
 * Tests for the program's report commands and some of its other period commands, run against a
 * scratch home. Each test gets a home that init fills with a three-level task tree, links and five
 * jobs. The tests then run the command line, in-process or as separate programs, and check the
 * exit code, the error text and the output. The output is checked as text, JSON (walked by path),
 * CSV split on CRLF, or a workbook read back with the external unzip tool. The expected totals all
 * come from the same four jobs inside 10–12 March 2027; the fifth job falls outside that period.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/TimeHelpers.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// The report commands: the summary of a period by each grouping and the job report with its
// filters, as text, JSON, CSV and a workbook, and the calls they refuse.
class TestCliReport : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // QtTest calls init before each test function and cleanup after it, so every test starts from
    // the same freshly filled home and can change rows without affecting the others.
    void init();
    void cleanup();
    void summaryTotalsByGrouping_data();
    void summaryTotalsByGrouping();
    void summaryTextShowsHoursPastADay();
    void jobReportFilters_data();
    void jobReportFilters();
    void jobReportColumnsInTheListsOrder();
    void workbookHasOneTitleRowAndEveryJob();
    void wrongCallsAreRefused_data();
    void wrongCallsAreRefused();
    void taskLoopIsListedOnce();
    void jsonDurationsHaveOneForm_data();
    void jsonDurationsHaveOneForm();
    void reversedPeriodIsRefusedByEveryCommand_data();
    void reversedPeriodIsRefusedByEveryCommand();
    void twoProgramsWriteOneWorkbook();

  private:
    // Owns the scratch home; reset in cleanup, so its data lives for exactly one test function.
    std::unique_ptr<TTestHome> FHome;
    // Row ids by short key ("grand", "office", the jobs' names). The filter tests turn
    // placeholders into these ids, and init reads its size to stagger the setting dates.
    QHash<QString, int> FIds;
};

namespace {

// The first day of every tested period, as a day count; the other jobs sit at whole-day offsets
// from it.
const TDateTime kDay = DateToDays(QDate(2027, 3, 10));

// Dates and durations are stored in days, so an hour is 1/24: Hours(6) gives 0.25 and Hours(0.5)
// gives about 0.0208.
TDateTime Hours(double hours) {
    return hours / 24;
}

// Invalid JSON yields an empty object, so a broken output fails on the comparisons that follow
// rather than here.
QJsonObject JsonObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QJsonArray JsonList(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// "Name=plan/fact" per row, in the report's order.
QStringList SummaryLines(const QJsonObject& report) {
    QStringList lines;
    for (const auto& value : report[QLatin1String("Rows")].toArray()) {
        const QJsonObject row = value.toObject();
        lines << row["Name"].toString() + '=' + row["Plan"].toString() + '/' +
                     row["Fact"].toString();
    }
    return lines;
}

// The value a path leads to: "Rows/-1/Fact" (an index from the end when negative),
// "PlanJob=bare/TimeFactExecution" (the first object of the array holding that text).
QJsonValue At(QJsonValue value, const QString& path) {
    for (const QString& step : path.split(QLatin1Char('/'))) {
        bool number = false;
        const int index = step.toInt(&number);
        if (number) {
            const QJsonArray array = value.toArray();
            value = array.at(index < 0 ? array.size() + index : index);
        } else if (step.contains(QLatin1Char('='))) {
            const QString key = step.section(QLatin1Char('='), 0, 0);
            const QString wanted = step.section(QLatin1Char('='), 1);
            QJsonValue found;
            for (const auto& item : value.toArray())
                if (item.toObject()[key].toString() == wanted) {
                    found = item;
                    break;
                }
            value = found;
        } else {
            value = value.toObject()[step];
        }
    }
    return value;
}

// unzip -p writes only that member to standard output. A timeout of 30 s, a failed start or a
// nonzero exit all give an empty result, which the callers report as an unreadable workbook.
QByteArray Unzipped(const QString& file, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

}  // namespace

void TestCliReport::init() {
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    FIds.clear();
    // Ремонт is the root, Кухня its child and Плитка the grandchild; the summary and loop tests
    // rely on this depth of three.
    FIds["grand"] = InsertRow(data, "Task", {{"NameTask", "Ремонт"}});
    FIds["parent"] =
        InsertRow(data, "Task", {{"NameTask", "Кухня"}, {"FIDParentTask", FIds["grand"]}});
    FIds["child"] =
        InsertRow(data, "Task", {{"NameTask", "Плитка"}, {"FIDParentTask", FIds["parent"]}});
    FIds["project"] = InsertRow(data, "Project", {{"NameProject", "Дача"}});
    FIds["customer"] = InsertRow(data, "Customer", {{"NameCustomer", "Иванов"}});
    FIds["kind"] = InsertRow(data, "KindJob", {{"NameKindJob", "Звонок"}});
    FIds["office"] = InsertRow(data, "JobPlace", {{"NameJobPlace", "Офис"}});
    FIds["home"] = InsertRow(data, "JobPlace", {{"NameJobPlace", "Дом"}});
    FIds["road"] = InsertRow(data, "JobPlace", {{"NameJobPlace", "Дорога"}});
    // Each call files one job under its key. Its JobSettingDate grows with the map size: own gets
    // kDay-10+0.09, because nine ids exist before it, then sub gets 0.10, long 0.11, bare 0.12 and
    // later 0.13.
    auto job = [&](const QString& key, TDateTime date, double plan, double fact,
                   QVariantMap links) {
        links.insert("PlanJob", key);
        links.insert("JobDate", date);
        links.insert("TimePlanExecution", Hours(plan));
        // Jobs of one day and one importance list in the order they were set.
        links.insert("JobSettingDate", kDay - 10 + FIds.size() / 100.0);
        // No spent time is written for a zero fact, so bare has no TimeFactExecution at all;
        // several tests check how that absence is shown.
        if (fact > 0) links.insert("TimeFactExecution", Hours(fact));
        FIds[key] = InsertRow(data, "Job", links);
    };
    // Parent: 2 h own spent time, child: 3 h and a second day of 20 h, so sums pass a day.
    job("own", kDay, 1, 2,
        {{"FIDTask", FIds["parent"]},
         {"FidProject", FIds["project"]},
         {"FIDJobPlace", FIds["office"]}});
    job("sub", kDay + 1, 1, 3,
        {{"FIDTask", FIds["child"]},
         {"FidCustomer", FIds["customer"]},
         {"FIDKindJob", FIds["kind"]},
         {"FIDJobPlace", FIds["home"]}});
    job("long", kDay + 2, 20, 20,
        {{"FIDTask", FIds["child"]},
         {"FidProject", FIds["project"]},
         {"FidCustomer", FIds["customer"]},
         {"FIDJobPlace", FIds["road"]}});
    // A job with no task, project, customer, category or place; it supplies every "none" row in
    // the summaries.
    job("bare", kDay, 0.5, 0, {});
    // Forty days later, so it falls outside every tested period; its 5 h must not reach any total.
    job("later", kDay + 40, 5, 5, {{"FIDTask", FIds["parent"]}, {"FidProject", FIds["project"]}});
}

void TestCliReport::cleanup() {
    FHome.reset();
}

void TestCliReport::summaryTotalsByGrouping_data() {
    QTest::addColumn<QString>("by");
    QTest::addColumn<QStringList>("rows");
    // Largest spent time first; a task carries its subtasks, the none row is named as the charts
    // name it, and in the task tree it comes last, apart from the tree.
    QTest::newRow("task") << "task"
                          << QStringList{"Ремонт=22:00/25:00", "Кухня=22:00/25:00",
                                         "Плитка=21:00/23:00", "(без задачи)=00:30/00:00"};
    // Дача = own+long = 21/22; no project = sub+bare = 1.5/3.
    QTest::newRow("project") << "project"
                             << QStringList{"Дача=21:00/22:00", "(без проекта)=01:30/03:00"};
    // Иванов = sub+long = 21/23; no customer = own+bare = 1.5/2.
    QTest::newRow("customer") << "customer"
                              << QStringList{"Иванов=21:00/23:00", "(без заказчика)=01:30/02:00"};
    // Only sub has a category, so the none row (own+long+bare = 21.5/22) leads because its spent
    // time is larger.
    QTest::newRow("category") << "category"
                              << QStringList{"(без категории)=21:30/22:00", "Звонок=01:00/03:00"};
}

void TestCliReport::summaryTotalsByGrouping() {
    QFETCH(QString, by);
    QFETCH(QStringList, rows);
    const TCliResult result = RunCommandLine(
        *FHome,
        {"report", "summary", "--by", by, "--from", "2027-03-10", "--to", "2027-03-12", "--json"});
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    const QJsonObject report = JsonObject(result.Out);
    QCOMPARE(SummaryLines(report), rows);
    // The grand totals are the same for every grouping: plan 1+1+20+0.5 = 22.5 h, spent 2+3+20 =
    // 25 h, shown past 24 hours rather than wrapped to a day.
    QCOMPARE(report["TotalPlan"].toString(), QStringLiteral("22:30"));
    QCOMPARE(report["TotalFact"].toString(), QStringLiteral("25:00"));
    QCOMPARE(report["Grouping"].toString(), by);
}

void TestCliReport::summaryTextShowsHoursPastADay() {
    const TCliResult text = RunCommandLine(*FHome, {"report", "summary", "--by", "task", "--from",
                                                    "2027-03-10", "--to", "2027-03-12"});
    QVERIFY2(text.Code == 0, qPrintable(text.Err));
    const QStringList lines = text.Out.split('\n', Qt::SkipEmptyParts);
    // Six lines: the header, the three tasks, the none row and the total.
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].startsWith(QStringLiteral("Задача")));
    // Each subtask one level deeper than its parent.
    QVERIFY(lines[2].startsWith(QStringLiteral("  Кухня")));
    QVERIFY(lines[3].startsWith(QStringLiteral("    Плитка")));
    QCOMPARE(lines[3].simplified(), QStringLiteral("Плитка 21:00 23:00"));
    // In text and CSV the hour has no leading zero ("0:30"), unlike the JSON form "00:30".
    QCOMPARE(lines[4].simplified(), QStringLiteral("(без задачи) 0:30 0:00"));
    QCOMPARE(lines[5].simplified(), QStringLiteral("Итого 22:30 25:00"));

    const TCliResult csv = RunCommandLine(*FHome, {"report", "summary", "--by", "project", "--from",
                                                   "2027-03-10", "--to", "2027-03-12", "--csv"});
    QVERIFY2(csv.Code == 0, qPrintable(csv.Err));
    // The byte order mark the file starts with is taken off as the bytes become text here.
    QCOMPARE(csv.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Проект;Запланировано;Потрачено"), "Дача;21:00;22:00",
                          QStringLiteral("(без проекта);1:30;3:00"), QStringLiteral("Итого;22:30;25:00")}));
}

void TestCliReport::jobReportFilters_data() {
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("jobs");
    // The four jobs in the period by date; on 10 March own lists before bare because its setting
    // date is earlier.
    QTest::newRow("period only") << QStringList{} << QStringList{"own", "bare", "sub", "long"};
    // own is at the office and long on the road; sub at home is left out.
    QTest::newRow("two places") << QStringList{"--place", "OFFICE,ROAD"}
                                << QStringList{"own", "long"};
    QTest::newRow("project") << QStringList{"--project", "PROJECT"} << QStringList{"own", "long"};
    QTest::newRow("customer") << QStringList{"--customer", "CUSTOMER"}
                              << QStringList{"sub", "long"};
    // The filters combine with AND: sub is at home and has the customer but no project, so only
    // long is left.
    QTest::newRow("all at once") << QStringList{"--place", "HOME,ROAD",  "--project",
                                                "PROJECT", "--customer", "CUSTOMER"}
                                 << QStringList{"long"};
}

void TestCliReport::jobReportFilters() {
    QFETCH(QStringList, filters);
    QFETCH(QStringList, jobs);
    // Each placeholder becomes the id stored under its lowercase key. The ids are digits only, so
    // a replacement never creates another placeholder.
    for (QString& filter : filters)
        for (const QString key : {"OFFICE", "ROAD", "HOME", "PROJECT", "CUSTOMER"})
            filter.replace(key, QString::number(FIds[key.toLower()]));
    const TCliResult result = RunCommandLine(
        *FHome,
        QStringList{"report", "jobs", "--from", "2027-03-10", "--to", "2027-03-12", "--json"} +
            filters);
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    QStringList listed;
    for (const auto& row : JsonList(result.Out)) listed << row.toObject()["PlanJob"].toString();
    QCOMPARE(listed, jobs);
}

void TestCliReport::jobReportColumnsInTheListsOrder() {
    const TCliResult csv =
        RunCommandLine(*FHome, {"report", "jobs", "--from", "2027-03-10", "--to", "2027-03-12",
                                "--place", QString::number(FIds["road"]), "--csv"});
    QVERIFY2(csv.Code == 0, qPrintable(csv.Err));
    // Only long is on the road. Importance, done, consumer and category have no value and export
    // as empty cells between the semicolons.
    QCOMPARE(csv.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             (QStringList{
                 QStringLiteral("Дата;Запланировано;Потрачено;Важность;Наименование;Сделано;Задача;"
                                "Проект;Потребитель;Заказчик;Категория;Место"),
                 "12.03.2027;20:00;20:00;;long;;Плитка;Дача;;Иванов;;Дорога"}));
    // A job without spent time exports 0:00.
    const TCliResult bare = RunCommandLine(
        *FHome, {"report", "jobs", "--from", "2027-03-10", "--to", "2027-03-10", "--csv"});
    // Every link column is empty for bare, and its missing spent time still exports as 0:00.
    QVERIFY(bare.Out.split(QStringLiteral("\r\n"))
                .contains(QStringLiteral("10.03.2027;0:30;0:00;;bare;;;;;;;")));
}

void TestCliReport::workbookHasOneTitleRowAndEveryJob() {
    const QString file = FHome->Path(QStringLiteral("отчет.xlsx"));
    const TCliResult result = RunCommandLine(
        *FHome, {"report", "jobs", "--from", "2027-03-10", "--to", "2027-03-12", "--xlsx", file});
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    // With --xlsx the command writes the file and prints nothing to standard output.
    QVERIFY(result.Out.isEmpty());
    const QString sheet =
        QString::fromUtf8(Unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QVERIFY2(!sheet.isEmpty(), "unzip could not read the workbook back");
    // One title row plus the four jobs of the period.
    QCOMPARE(sheet.count(QRegularExpression(QStringLiteral("<row "))), 1 + 4);
    // The pattern includes hidden files and anything after .xlsx, so a temporary or partial file
    // left beside the workbook would make this list longer.
    QCOMPARE(QDir(FHome->Path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("отчет.xlsx")});

    // A folder that is not there: the reason in Russian and no file.
    const QString nowhere = FHome->Path(QStringLiteral("нет/отчет.xlsx"));
    const TCliResult failed =
        RunCommandLine(*FHome, {"report", "summary", "--by", "task", "--from", "2027-03-10", "--to",
                                "2027-03-12", "--xlsx", nowhere});
    QCOMPARE(failed.Code, 1);
    QVERIFY2(failed.Err.startsWith(QStringLiteral("Произошла ошибка при экспорте (")),
             qPrintable(failed.Err));
    QVERIFY(!QFile::exists(nowhere));
}

void TestCliReport::wrongCallsAreRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList period{"--from", "2027-03-10", "--to", "2027-03-12"};
    // Each row pairs arguments with the start of the message expected after the "Неверный вызов: "
    // prefix.
    QTest::newRow("no kind") << QStringList{"report"} << "нужно report summary или report jobs";
    QTest::newRow("unknown grouping")
        << QStringList{"report", "summary", "--by", "place"} + period << "--by принимает";
    QTest::newRow("no grouping") << QStringList{"report", "summary"} + period << "--by принимает";
    QTest::newRow("bad date") << QStringList{"report",     "jobs", "--from",
                                             "10.03.2027", "--to", "2027-03-12"}
                              << "нужны --from и --to";
    QTest::newRow("reversed period")
        << QStringList{"report", "jobs", "--from", "2027-03-12", "--to", "2027-03-10"}
        << "начало периода позже его конца";
    QTest::newRow("two formats") << QStringList{"report", "jobs", "--json", "--csv"} + period
                                 << "нужен один из";
    QTest::newRow("bad place") << QStringList{"report", "jobs", "--place", "1,x"} + period
                               << "--place номера мест";
    // Text that is not a comma-separated list of numbers gets the same refusal as "1,x".
    QTest::newRow("injected place")
        << QStringList{"report", "jobs", "--place", "1) or (1=1"} + period << "--place номера мест";
    // Zero is refused as a project number.
    QTest::newRow("bad project") << QStringList{"report", "jobs", "--project", "0"} + period
                                 << "--project номер";
    // Job filters are refused by the summary rather than ignored.
    QTest::newRow("summary filter")
        << QStringList{"report", "summary", "--by", "task", "--place", "1"} + period
        << "лишние параметры --place";
}

void TestCliReport::wrongCallsAreRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const TCliResult result = RunCommandLine(*FHome, arguments);
    // Refused calls exit with 2, unlike the export failure above, which exits with 1, and write
    // nothing to standard output.
    QCOMPARE(result.Code, 2);
    QVERIFY(result.Out.isEmpty());
    QVERIFY2(result.Err.startsWith(QStringLiteral("Неверный вызов: ") + message),
             qPrintable(result.Err));
}

void TestCliReport::taskLoopIsListedOnce() {
    // An old base may hold a loop in the task tree: each task is listed once, the totals stand.
    TdmMain& data = FHome->Data();
    // Setting the root's parent to the grandchild closes the loop Ремонт → Плитка → Кухня →
    // Ремонт.
    data.ExecSQL(QStringLiteral("update Task set FIDParentTask=? where IDTask=?"),
                 {FIds["child"], FIds["grand"]});
    const TCliResult result = RunCommandLine(*FHome, {"report", "summary", "--by", "task", "--from",
                                                      "2027-03-10", "--to", "2027-03-12"});
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    const QStringList lines = result.Out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    for (const QString name : {"Ремонт", "Кухня", "Плитка"})
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ *%1 ").arg(name))).size(), 1);
    // The loop must not count the jobs twice: the totals stay 22:30/25:00.
    QCOMPARE(lines.last().simplified(), QStringLiteral("Итого 22:30 25:00"));
}

void TestCliReport::jsonDurationsHaveOneForm_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("duration");
    const QStringList period{"--from", "2027-03-10", "--to", "2027-03-12", "--json"};
    const QStringList summary = QStringList{"report", "summary", "--by", "task"} + period;
    // By task, the last row is the none row, which holds only bare: 0:30 planned, nothing spent.
    QTest::newRow("summary, nothing spent") << summary << "Rows/-1/Fact" << "00:00";
    QTest::newRow("summary, past a day") << summary << "TotalFact" << "25:00";
    QTest::newRow("summary, under ten hours") << summary << "Rows/-1/Plan" << "00:30";
    // Effort is set in the test body: 6 h on Ремонт and 123.5 h on Кухня. Plain hours past a
    // hundred give 123:30 with no day part.
    QTest::newRow("task effort") << QStringList{"tasks", "--json"} << "NameTask=Ремонт/Laboriousness"
                                 << "06:00";
    QTest::newRow("task effort past a hundred hours")
        << QStringList{"tasks", "--json"} << "NameTask=Кухня/Laboriousness" << "123:30";
    QTest::newRow("task without effort") << QStringList{"tasks", "--json"} << "NameTask=Плитка/Laboriousness"
                                         << "00:00";
    // jobs takes the same period and --json as the report, and bare's missing spent time must
    // still appear as 00:00.
    QTest::newRow("job, nothing spent") << QStringList{"jobs"} + period << "PlanJob=bare/TimeFactExecution"
                                        << "00:00";
    QTest::newRow("job report, nothing spent")
        << QStringList{"report", "jobs"} + period << "PlanJob=bare/TimeFactExecution" << "00:00";
    // On 10 March only own (2 h) and bare (nothing) count.
    QTest::newRow("day totals") << QStringList{"day", "2027-03-10", "--json"} << "TimeFact" << "02:00";
}

void TestCliReport::jsonDurationsHaveOneForm() {
    QFETCH(QStringList, command);
    QFETCH(QString, path);
    QFETCH(QString, duration);
    TdmMain& data = FHome->Data();
    // These updates run before the command in every row, not only in the effort rows; they do not
    // touch any job duration.
    data.ExecSQL(QStringLiteral("update Task set Laboriousness=? where IDTask=?"), {Hours(6), FIds["grand"]});
    data.ExecSQL(QStringLiteral("update Task set Laboriousness=? where IDTask=?"), {Hours(123.5), FIds["parent"]});
    const TCliResult result = RunCommandLine(*FHome, command);
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.Out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonValue value =
        At(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), path);
    QCOMPARE(value.toString(), duration);
}

void TestCliReport::reversedPeriodIsRefusedByEveryCommand_data() {
    QTest::addColumn<QStringList>("command");
    const QStringList reversed{"--from", "2027-03-12", "--to", "2027-03-10"};
    QTest::newRow("jobs") << QStringList{"jobs"} + reversed;
    QTest::newRow("jobs --csv") << QStringList{"jobs", "--csv"} + reversed;
    // events takes its dates as day.month.year, unlike the ISO dates of the other rows.
    QTest::newRow("events") << QStringList{"events", "--from", "12.03.2027", "--to", "10.03.2027"};
    QTest::newRow("export ics") << QStringList{"export", "ics"} + reversed;
    QTest::newRow("report summary") << QStringList{"report", "summary", "--by", "task"} + reversed;
    QTest::newRow("report jobs") << QStringList{"report", "jobs", "--csv"} + reversed;
}

void TestCliReport::reversedPeriodIsRefusedByEveryCommand() {
    QFETCH(QStringList, command);
    const TCliResult result = RunCommandLine(*FHome, command);
    QCOMPARE(result.Code, 2);
    QVERIFY(result.Out.isEmpty());
    // The whole error output is compared, including the pointer to --help on the second line.
    QCOMPARE(result.Err, QStringLiteral("Неверный вызов: начало периода позже его конца\n"
                                        "Подробнее: zaro --help\n"));
}

void TestCliReport::twoProgramsWriteOneWorkbook() {
    const QString file = FHome->Path(QStringLiteral("отчет.xlsx"));
    QProcess first, second;
    // Both programs are started before either is waited on, so they can run at the same time
    // against the same file name.
    for (QProcess* process : {&first, &second})
        process->start(QStringLiteral(ZARO_BINARY),
                       {"--home", FHome->Path(), "report", "jobs", "--from", "2027-03-10", "--to",
                        "2027-03-12", "--xlsx", file});
    for (QProcess* process : {&first, &second}) {
        QVERIFY(process->waitForFinished(30000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    const QString sheet =
        QString::fromUtf8(Unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Whichever program finishes last, the file must read back complete, with the title row and
    // four jobs, and no second or temporary workbook may remain.
    QCOMPARE(sheet.count(QRegularExpression(QStringLiteral("<row "))), 1 + 4);
    QCOMPARE(QDir(FHome->Path()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("отчет.xlsx")});
}

QTEST_GUILESS_MAIN(TestCliReport)
#include "tst_clireport.moc"
