/*
 * Tests the old-base importer by running shell commands in the reader's place, and those commands
 * print tab-separated streams that the helpers below put together: a header, then per table a T
 * line, C lines, R lines and an E line with the row count, and last a Z line with the table count.
 * TImportBench gives each test a temporary folder holding the old file, keeps the stream in a
 * second folder, and opens the resulting base to query it. The checks cover how each column maps,
 * refusals that leave only the old file behind, replacing an existing file, races between two
 * importers, cancelling, the real reader on public samples, and the command line. The same binary
 * also runs as the second program when started with --worker.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/MdbStreamParser.h"
#include "storage/OldBaseImport.h"
#include "storage/Schema.h"
#include "support/CliRun.h"
#include "support/SecondProgram.h"
#include "support/TestHome.h"

// The importer reads the old-base reader's stream; here stand-ins play the reader with streams
// written by the test, so that every mapping rule and every failure can be set up exactly.
class TestMdbImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapsEveryTable();
    void oldModifiedMarkBecomesModified_data();
    void oldModifiedMarkBecomesModified();
    void baseForNewerProgramIsRefused();
    void brokenReadingLeavesNothing_data();
    void brokenReadingLeavesNothing();
    void fileWithoutOurTablesIsRefused();
    void endlessOutputIsRefused();
    void damagedStreamsEndCleanly();
    void existingFileReplacedOnlyOnYes_data();
    void existingFileReplacedOnlyOnYes();
    void fileAppearingMeanwhileIsKept();
    void twoProgramsImportingToOneName();
    void cancelLeavesNothing();
    void publicSamplesThroughRealReader();
    void commandLineImportBecomesConfiguredBase();
    void commandLineRefusals_data();
    void commandLineRefusals();
};

namespace {

// Joins the fields with tabs and ends the line with a newline. Fields are encoded as UTF-8 and are
// not escaped, so callers pass texts already in the stream's escaped form.
QByteArray Line(const QStringList& fields) {
    return fields.join(QLatin1Char('\t')).toUtf8() + '\n';
}

// A table of the stream: columns as "name:type", rows as the already escaped field texts.
QByteArray Table(const QString& name, const QStringList& columns, const QList<QStringList>& rows) {
    // A column spec is split at its first colon, so "NameTask:text" gives the line C, NameTask,
    // text.
    QByteArray text = Line({QStringLiteral("T"), name});
    for (const QString& column : columns)
        text += Line({QStringLiteral("C"), column.section(':', 0, 0), column.section(':', 1)});
    for (const QStringList& row : rows) text += Line(QStringList{QStringLiteral("R")} + row);
    // The E line carries the number of rows actually written. The "row count differs" case edits
    // this number to break the stream.
    return text + Line({QStringLiteral("E"), QString::number(rows.size())});
}

// Makes a complete stream: the format header, an F line naming the engine (which the importer
// reports back as result.Engine), the tables, and a Z line with the table count. Stream({}) gives
// just the header followed by "Z\t0".
QByteArray Stream(const QList<QByteArray>& tables) {
    QByteArray text = "ZAROMDB\t1\nF\tJET4\n";
    for (const QByteArray& table : tables) text += table;
    return text + "Z\t" + QByteArray::number(tables.size()) + '\n';
}

// The Config rows as the old program stored them. "\N" marks NULL, so each row fills only one of
// NumericConfig and NameString. verbase and minverprog are the values the version checks read.
QByteArray ConfigTable(const QString& version, const QString& minProgram) {
    return Table(QStringLiteral("Config"),
                 {"codestring:text", "NumericConfig:double", "NameString:text"},
                 {{"verbase", "\\N", version},
                  {"minverprog", "\\N", minProgram},
                  {"demobase", "1", "\\N"},
                  {"seld", "46360", "\\N"}});
}

// Every table of the new base as an old file of the current structure holds it.
QByteArray FullStream() {
    // Every table the importer knows, plus Notes, which it does not know. The rows mix NULL, zero,
    // fractional and escaped values so that each conversion rule appears at least once. Customer
    // carries an extra Fax column that the importer does not know either.
    return Stream({
        ConfigTable(QStringLiteral("1.0.2"), QStringLiteral("0.5.81")),
        Table("JOB",
              {"IDJob:long",
               "JobSettingDate:datetime",
               "JobDate:datetime",
               "PlanJob:text",
               "PlanJobDescription:memo",
               "TimePlanStart:datetime",
               "TimePlanStartisPlan:bool",
               "TimePlanExecution:datetime",
               "TimeFactExecution:datetime",
               "Completed:bool",
               "Maked:memo",
               "NotShowInWorkDay:bool",
               "RemindFor:long",
               "FIDTask:long",
               "FIDJobPlace:long",
               "FIDKindJob:long",
               "FidImportance:long",
               "FidCustomer:long",
               "FidPerson:long",
               "FidProject:long",
               "FidPeriodicity:long",
               "modified:long"},
              {{"5",
                "46360",
                "46366.60416666666",
                "Годовой отчёт\\tитог",
                "строка 1\\nстрока 2\\r\\nстрока 3 \\\\ конец",
                "0.3965625",
                "1",
                "0",
                "0.0625",
                "1",
                "\\N",
                "0",
                "2",
                "0",
                "1",
                "1",
                "1",
                "1",
                "1",
                "1",
                "3",
                "0"},
               {"9",
                "46360",
                "46367",
                "Звонок",
                "\\N",
                "0",
                "0",
                "1.0416666666666667",
                "\\N",
                "0",
                "Сделано\\x01",
                "1",
                "0",
                "7",
                "0",
                "0",
                "0",
                "0",
                "0",
                "0",
                "3",
                "1"}}),
        Table("Periodicity",
              {"idPeriodicity:long", "DateBegin:datetime", "DateEnd:datetime", "NumRepeat:long",
               "KindPeriodicity:long", "NumDay:long", "dayOfWeek:long", "NumMonth:long"},
              {{"3", "46360", "0", "0", "1", "1", "21", "0"}}),
        Table("Task",
              {"IDTask:long", "NameTask:text", "FIDParentTask:long", "DateSettingDate:datetime",
               "DatePlanStart:datetime", "DatePlanCompletion:datetime", "DateFactStart:datetime",
               "DateFactCompletion:datetime", "Laboriousness:double", "Percent:int",
               "TaskPriority:int", "Note:memo", "Results:text", "FIDTaskSource:long",
               "FIDExecutionplace:long", "FIDPerson:long", "FIDCustomer:long", "FIDImportance:long",
               "FIDProject:long"},
              {{"7", "Отчёт", "0", "46300", "0", "46400", "\\N", "0.5", "1.5", "40", "2",
                "Заметка\\nвторая", "", "0", "1", "1", "1", "1", "1"}}),
        Table("Customer",
              {"IDCustomer:long", "NameCustomer:text", "PhoneCustomer:text", "AddressCustomer:text",
               "FIDImportance:long", "Fax:text"},
              {{"1", "ООО «Ромашка»", "+7 900", "Москва", "0", "123"}}),
        Table("Person",
              {"IDPerson:long", "NamePerson:text", "PhonePerson:text", "AddressPerson:text",
               "FIDCustomer:long", "FIDImportance:long"},
              {{"1", "Иван", "\\N", "\\N", "1", "1"}}),
        Table("Project",
              {"IDProject:long", "NameProject:text", "FIDCustomer:long", "FIDPerson:long",
               "FIDImportance:long"},
              {{"1", "Сайт", "1", "0", "1"}}),
        Table("Importance", {"IDImportance:long", "NameImportance:text", "Weight:float"},
              {{"1", "Высокий", "0.15000000596046448"}}),
        Table("KindJob", {"IDKindJob:long", "NameKindJob:text"},
              {{"1", "Звонки"}, {"4", "--скрытая"}}),
        Table("JobPlace", {"IDJobPlace:long", "NameJobPlace:text"}, {{"1", "Офис"}}),
        Table("Reminder",
              {"idReminder:long", "FIDJob:long", "DateTimeReminder:datetime", "TextReminder:text"},
              {{"1", "5", "46366.59375", "\\N"}, {"2", "0", "46370.5", "Сам по себе"}}),
        Table("Events",
              {"IDEvent:long", "NameEvent:text", "DayEvent:int", "MonthEvent:int", "YearEvent:int",
               "TypeofEvent:int"},
              {{"1", "День рождения", "29", "2", "1980", "1"}}),
        Table("Notes", {"ID:long", "Text:memo"}, {{"1", "x"}}),
    });
}

}  // namespace

// A folder with an old file and a stand-in reader that prints a prepared stream.
class TImportBench {
public:
    // OldPath lies in Dir, so a new base derived from it (old.zaro) lands next to it and shows up
    // in Left(). The content does not matter, because the scripted readers never read the file.
    TImportBench() {
        OldPath = Dir.filePath(QStringLiteral("old.mdb"));
        QFile old(OldPath);
        old.open(QIODevice::WriteOnly);
        old.write("not read by the importer");
    }
    // The stand-in runs the shell script; "$1" is the old file.
    void Script(const QString& script) {
        // With sh -c, the word "reader" becomes $0. The path the importer passes after these
        // arguments therefore arrives as $1.
        Import.SetReader(QStringLiteral("/bin/sh"), {"-c", script, "reader"});
    }
    // Writes the stream into Fixtures rather than Dir, so that Left() never lists it. Any shell
    // text in after (an exit code, a kill, a sleep) runs once the whole stream has been printed.
    void Serve(const QByteArray& stream, const QString& after = QString()) {
        QFile file(Fixtures.filePath(QStringLiteral("stream.txt")));
        file.open(QIODevice::WriteOnly);
        file.write(stream);
        file.close();
        // The fixture path is put in single quotes for the shell. Appending after lets the data
        // rows add failures once the output is done.
        Script(QStringLiteral("cat '%1'%2").arg(file.fileName(), after));
    }
    // An empty target path makes the importer choose the new path itself. NewPath() below is the
    // path the tests expect, old.zaro next to old.mdb.
    TOldBaseImportResult Run() { return Import.Run(OldPath, QString()); }
    QString NewPath() const { return Dir.filePath(QStringLiteral("old.zaro")); }
    // Hidden and system entries are listed as well, so a temporary or lock file left beside the
    // base would make the comparisons fail.
    QStringList Left() const {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Opens the imported base afresh for each query. If the open fails, it returns a marker text,
    // so comparisons fail with a visible value instead of an empty one.
    QVariant Value(const QString& sql) {
        TFormBaseData base;
        base.SetPrompt(&Prompt);
        if (!base.OpenDatabaseFile(NewPath())) return QStringLiteral("<not opened>");
        return base.SelectValue(sql);
    }

    // Members are built in declaration order, so Prompt exists before Import is built with a
    // reference to it.
    QTemporaryDir Dir, Fixtures;
    QString OldPath;
    TScriptedPrompt Prompt;
    TOldBaseImport Import{Prompt};
};

// Imports the full stream, then checks the report and the stored values of every table against the
// conversion rules.
void TestMdbImport::mapsEveryTable() {
    TImportBench bench;
    bench.Serve(FullStream());
    QStringList progress;
    // Progress is called with the stream's table name: once with 0 when a table starts and again
    // with its row count. That gives JOB:0 and JOB:2, and unknown tables such as Notes are
    // reported too.
    bench.Import.Progress = [&](const QString& table, qint64 rows) {
        progress << table + QLatin1Char(':') + QString::number(rows);
    };
    const TOldBaseImportResult result = bench.Run();
    QVERIFY2(result.Ok, qPrintable(result.Error));
    QCOMPARE(result.NewBasePath, bench.NewPath());
    QCOMPARE(result.Engine, QStringLiteral("JET4"));
    QCOMPARE(bench.Left(), (QStringList{"old.mdb", "old.zaro"}));
    QVERIFY(progress.contains("JOB:0") && progress.contains("JOB:2") &&
            progress.contains("Notes:1"));
    // 13 tables were streamed. Notes is unknown, so 12 are counted. Rows[1] names the table "Job"
    // although the stream wrote JOB, so names match regardless of case and are reported in the new
    // base's spelling.
    QCOMPARE(result.Rows.size(), 12);
    QCOMPARE(result.Rows[1], qMakePair(QStringLiteral("Job"), qint64(2)));
    QCOMPARE(result.UnknownTables, (QList<QPair<QString, qint64>>{{"Notes", 1}}));
    QCOMPARE(result.UnknownColumns.value("Customer"), QStringList{"Fax"});
    QCOMPARE(result.UnknownColumns.size(), 1);
    QVERIFY(result.MissingTables.isEmpty());

    auto row = [&](const QString& sql) { return bench.Value(sql).toString(); };
    // Booleans, dates, times normalised to the minute, zero durations and references as NULL,
    // texts with tabs and line breaks as they were.
    QCOMPARE(row("select "
                 "group_concat(IDJob||'|'||Completed||TimePlanStartisPlan||NotShowInWorkDay||'|'||"
                 "JobDate||'|'||"
                 "coalesce(TimePlanStart,'n')||'|'||coalesce(TimePlanExecution,'n')||'|'||coalesce("
                 "TimeFactExecution,'n')||'|'||"
                 "coalesce(FIDTask,'n')||coalesce(FidProject,'n')||coalesce(FidPeriodicity,'n')||'|"
                 "'||coalesce(Modified,'n')||'|'||"
                 "RemindFor, ';') from (select * from Job order by IDJob)"),
             QStringLiteral("5|110|46366.0|0.396527777777778|n|0.0625|n13|n|2;9|001|46367.0|n|0."
                            "0416666666666667|n|7n3|1|0"));
    // The \t escape in the stream becomes a real tab.
    QCOMPARE(row("select PlanJob from Job where IDJob=5"), QStringLiteral("Годовой отчёт\tитог"));
    // \n and \r\n are decoded into line breaks, and a doubled backslash becomes a single one.
    QCOMPARE(row("select PlanJobDescription from Job where IDJob=5"),
             QStringLiteral("строка 1\nстрока 2\r\nстрока 3 \\ конец"));
    // An empty memo is NULL in the stream ("\N") and stays NULL; it does not become an empty text.
    QCOMPARE(row("select coalesce(Maked, 'n') from Job where IDJob=5"), QStringLiteral("n"));
    // The \x01 escape is decoded into the single byte 0x01.
    QCOMPARE(row("select Maked from Job where IDJob=9"), QStringLiteral("Сделано\x01"));
    // Task zeros become NULL in DatePlanStart and FIDParentTask. DateFactCompletion 0.5, which has
    // no whole-day part, is NULL as well, while DatePlanCompletion 46400 is kept as 46400.0.
    QCOMPARE(row("select "
                 "coalesce(DatePlanStart,'n')||'|'||DatePlanCompletion||'|'||coalesce("
                 "DateFactStart,'n')||'|'||"
                 "coalesce(DateFactCompletion,'n')||'|'||coalesce(FIDParentTask,'n')||'|'||"
                 "Laboriousness||'|'||Percent||'|'||Note "
                 "from Task"),
             QStringLiteral("n|46400.0|n|n|n|1.5|40|Заметка\nвторая"));
    QCOMPARE(row("select coalesce(FIDImportance,'n')||NameCustomer from Customer"),
             QStringLiteral("nООО «Ромашка»"));
    QCOMPARE(row("select coalesce(PhonePerson,'n')||FIDCustomer from Person"),
             QStringLiteral("n1"));
    QCOMPARE(row("select coalesce(FIDPerson,'n')||FIDCustomer from Project"), QStringLiteral("n1"));
    // The float 0.15000000596046448 is stored as 0.15.
    QCOMPARE(row("select Weight from Importance"), QStringLiteral("0.15"));
    // Reminder 2 had FIDJob 0 and imports unattached, with its FIDJob as NULL.
    QCOMPARE(
        row("select group_concat(coalesce(FIDJob,'n')||':'||DateTimeReminder, ';') from Reminder"),
        QStringLiteral("5:46366.59375;n:46370.5"));
    // Unlike the Job and Task dates, a zero DateEnd is kept as 0.0 rather than NULL.
    QCOMPARE(row("select DateEnd||'|'||dayOfWeek from Periodicity"), QStringLiteral("0.0|21"));
    QCOMPARE(row("select NameEvent||DayEvent||MonthEvent||YearEvent from Events"),
             QStringLiteral("День рождения2921980"));
    // The id is kept even for a KindJob row whose name starts with "--".
    QCOMPARE(row("select group_concat(IDKindJob) from KindJob"), QStringLiteral("1,4"));
    // Ids kept, and new rows continue after them.
    QCOMPARE(row("select seq from sqlite_sequence where name='Job'"), QStringLiteral("9"));
    // verbase and minverprog are rewritten to the current constants. The numeric rows come back as
    // doubles (1 becomes 1.0), and ordering by IDConfig shows that the stream's row order is kept.
    QCOMPARE(
        row("select group_concat(codestring||'='||coalesce(NameString, NumericConfig), ';') from "
            "(select * from Config order by IDConfig)"),
        QStringLiteral("verbase=") + kBaseVersion + QStringLiteral(";minverprog=") +
            kMinProgramVersion + QStringLiteral(";demobase=1.0;seld=46360.0"));

    // The program's own open takes the new base as it is: no upgrade question.
    TTestHome home;
    // Data(false) presumably leaves the home without a base configured, so this open is the first
    // open of the new base.
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(bench.NewPath()));
    // No question was asked, so the imported base already counts as current.
    QVERIFY(home.Prompt.Questions.isEmpty());
    QCOMPARE(data.GetBaseVersion(), kBaseVersion);
    QVERIFY(data.IsDemoBase());
}

// Each row gives a type for the old fidbaseJob column and three marks for Job rows 1 to 3.
void TestMdbImport::oldModifiedMarkBecomesModified_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("marks");
    // In the long form, -1 marks a modified row, and 0 and NULL do not.
    QTest::newRow("number -1") << "long" << QStringList{"-1", "0", "\\N"};
    QTest::newRow("yes/no") << "bool" << QStringList{"1", "0", "0"};
}

// The importer turns the old fidbaseJob column into Modified: a mark becomes 1, and anything else
// becomes NULL.
void TestMdbImport::oldModifiedMarkBecomesModified() {
    QFETCH(QString, type);
    QFETCH(QStringList, marks);
    TImportBench bench;
    // A base of structure 1.0.0, as the old program left it before Modified existed.
    bench.Serve(
        Stream({Table("Config", {"codestring:text", "NumericConfig:double", "NameString:text"},
                      {{"verbase", "\\N", "1.0.0"}, {"minverprog", "\\N", "0.5.72"}}),
                Table("Job", {"IDJob:long", "PlanJob:text", "fidbaseJob:" + type},
                      {{"1", "a", marks[0]}, {"2", "b", marks[1]}, {"3", "c", marks[2]}})}));
    const TOldBaseImportResult result = bench.Run();
    QVERIFY2(result.Ok, qPrintable(result.Error));
    // fidbaseJob is not reported as unknown, since the importer recognises it as the old form of
    // Modified.
    QVERIFY(result.UnknownColumns.isEmpty());
    // The stream holds only Config and Job, so the other 10 of the 12 known tables are reported
    // missing. The import still succeeds.
    QCOMPARE(result.MissingTables.size(), 10);
    QCOMPARE(bench
                 .Value("select group_concat(coalesce(Modified,'n')) from (select * from Job order "
                        "by IDJob)")
                 .toString(),
             QStringLiteral("1,n,n"));
    QCOMPARE(bench.Value("select NameString from Config where codestring='verbase'").toString(),
             kBaseVersion);
    QCOMPARE(bench.Value("select NameString from Config where codestring='minverprog'").toString(),
             kMinProgramVersion);
}

// minverprog is 1.0.1, above the current program version named in the message (1.0.0), so the
// import stops before any base exists.
void TestMdbImport::baseForNewerProgramIsRefused() {
    TImportBench bench;
    bench.Serve(Stream({ConfigTable("1.0.2", "1.0.1"), Table("Job", {"IDJob:long"}, {{"1"}})}));
    const TOldBaseImportResult result = bench.Run();
    QVERIFY(!result.Ok);
    QCOMPARE(
        result.Error,
        QStringLiteral("Для работы с выбранной базой (версия 1.0.2) требуется более новая версия "
                       "программы (1.0.1) чем текущая (1.0.0)"));
    QCOMPARE(bench.Left(), QStringList{"old.mdb"});
}

// Each row is a stream plus shell text that runs after it. Every one must end in the damaged-file
// refusal.
void TestMdbImport::brokenReadingLeavesNothing_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("after");
    const QByteArray good = FullStream();
    // Everything up to the final Z line; every table is complete, but the end mark is missing.
    QTest::newRow("cut before the end mark") << good.left(good.lastIndexOf("Z\t")) << QString();
    // The bytes stop just before the PlanJob text of Job 9, in the middle of its row.
    QTest::newRow("cut inside a row") << good.left(good.indexOf("Звонок")) << QString();
    QTest::newRow("wrong value count")
        << Stream({Table("Job", {"IDJob:long", "PlanJob:text"}, {{"1"}})}) << QString();
    QTest::newRow("not a number") << Stream({Table("Job", {"IDJob:long"}, {{"1x"}})}) << QString();
    QTest::newRow("not a boolean")
        << Stream({Table("Job", {"Completed:bool"}, {{"-1"}})}) << QString();
    // The E line claims 2 rows where 1 was sent.
    QTest::newRow("row count differs")
        << QByteArray(Stream({Table("Job", {"IDJob:long"}, {{"1"}})}).replace("E\t1", "E\t2"))
        << QString();
    QTest::newRow("unknown line kind")
        << QByteArray(Stream({}).replace("Z\t0", "Q\t0\nZ\t0")) << QString();
    QTest::newRow("text after the end") << QByteArray(Stream({}) + "T\tJob\n") << QString();
    // The Latin-1 ÿ is encoded as the UTF-8 pair C3 BF. The replace then swaps that pair for a
    // lone 0xff byte, which is not valid UTF-8.
    QTest::newRow("not UTF-8") << Stream({Table("Job", {"PlanJob:text"},
                                                {{QString::fromLatin1("\xff")}})})
                                      .replace("\xc3\xbf", "\xff")
                               << QString();
    QTest::newRow("foreign text") << QByteArray("<html>\n") << QString();
    QTest::newRow("nothing at all") << QByteArray() << QString();
    // Two Job rows with the same IDJob.
    QTest::newRow("duplicate ids")
        << Stream({Table("Job", {"IDJob:long"}, {{"1"}, {"1"}})}) << QString();
    // The stream is complete and valid, so only the exit status can cause the refusal.
    QTest::newRow("non-zero exit") << FullStream() << "; exit 3";
    // $$ is the shell itself, so the reader process dies from a signal halfway through its output.
    QTest::newRow("reader crashes") << good.left(good.size() / 2) << "; kill -SEGV $$";
    // exec replaces the shell with sleep, so the process that holds the output keeps running
    // without writing anything more.
    QTest::newRow("reader hangs") << good.left(good.size() / 2) << "; exec sleep 30";
    // The stream is complete, yet the refusal is still expected, so the reader must also exit
    // within the limits.
    QTest::newRow("reader hangs after the end") << good << "; exec sleep 30";
}

void TestMdbImport::brokenReadingLeavesNothing() {
    QFETCH(QByteArray, stream);
    QFETCH(QString, after);
    TImportBench bench;
    bench.Serve(stream, after);
    // Limits far below the 30-second sleeps, so that the hang cases end within the test.
    bench.Import.SetTimeLimits(500, 5000);
    const TOldBaseImportResult result = bench.Run();
    QVERIFY(!result.Ok);
    // A refusal caused by reading must not be reported as the user cancelling.
    QVERIFY(!result.Cancelled);
    QVERIFY2(result.Error.startsWith(
                 QStringLiteral("Файл повреждён или не является базой ZARO: old.mdb")),
             qPrintable(result.Error));
    QCOMPARE(bench.Left(), QStringList{"old.mdb"});
}

// A well-formed stream with no table the importer knows. The refusal adds a second line giving the
// reason.
void TestMdbImport::fileWithoutOurTablesIsRefused() {
    TImportBench bench;
    bench.Serve(Stream({Table("Orders", {"OrderID:long"}, {{"1"}})}));
    const TOldBaseImportResult result = bench.Run();
    QCOMPARE(result.Error, QStringLiteral("Файл повреждён или не является базой ZARO: old.mdb\n"
                                          "(в нём нет ни одной таблицы базы ZARO)"));
    QCOMPARE(bench.Left(), QStringList{"old.mdb"});
}

void TestMdbImport::endlessOutputIsRefused() {
    // A reader gone wrong that writes one valid row after another without end.
    TImportBench bench;
    // After a valid header, yes repeats "R<tab>x" forever, which is one valid value per row for
    // the one-column table.
    bench.Script(
        QStringLiteral("printf 'ZAROMDB\\t1\\nF\\tJET4\\nT\\tKindJob\\nC\\tNameKindJob\\ttext\\n'; "
                       "yes 'R\tx'"));
    // 1 << 20 is one mebibyte of output. The stream never ends, so only this limit can stop the
    // import; the error then has no reason line.
    bench.Import.SetOutputLimit(1 << 20);
    const TOldBaseImportResult result = bench.Run();
    QCOMPARE(result.Error, QStringLiteral("Файл повреждён или не является базой ZARO: old.mdb"));
    QCOMPARE(bench.Left(), QStringList{"old.mdb"});
}

// 300 copies of the full stream with a fixed seed, so every failure can be reproduced.
void TestMdbImport::damagedStreamsEndCleanly() {
    // Whatever a broken reader may print: a base that opens, or a refusal, and no stray file.
    QRandomGenerator random(1312);
    const QByteArray good = FullStream();
    int imported = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray stream = good;
        // 0 to 5 bytes are overwritten. A copy with no changes is always cut, so no copy equals
        // the good stream; a changed copy is cut half the time.
        const int changes = random.bounded(6);
        for (int change = 0; change < changes; ++change)
            stream[random.bounded(stream.size())] = char(random.bounded(256));
        if (changes == 0 || random.bounded(2)) stream.truncate(random.bounded(stream.size()));
        TImportBench bench;
        bench.Serve(stream);
        const TOldBaseImportResult result = bench.Run();
        if (result.Ok) {
            ++imported;
            QCOMPARE(bench.Left(), (QStringList{"old.mdb", "old.zaro"}));
            // A damaged stream that still imports must still come out with the current base
            // version.
            QCOMPARE(bench.Value("select NameString from Config where codestring='verbase'")
                         .toString(),
                     kBaseVersion);
            continue;
        }
        // A changed byte can land in minverprog and raise it, which gives the newer-program
        // refusal instead of the damaged-file one.
        const bool expected =
            result.Error.startsWith(QStringLiteral("Файл повреждён или не является базой ZARO")) ||
            result.Error.startsWith(QStringLiteral("Для работы с выбранной базой"));
        QVERIFY2(expected, qPrintable(result.Error));
        QCOMPARE(bench.Left(), QStringList{"old.mdb"});
    }
    qInfo("300 damaged streams: %d imported, the rest refused", imported);
}

void TestMdbImport::existingFileReplacedOnlyOnYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

// An existing old.zaro leads to exactly one question with No as the default. No counts as a cancel
// and leaves the earlier file byte for byte.
void TestMdbImport::existingFileReplacedOnlyOnYes() {
    QFETCH(bool, yes);
    TImportBench bench;
    bench.Serve(FullStream());
    QFile existing(bench.NewPath());
    existing.open(QIODevice::WriteOnly);
    existing.write("earlier file");
    existing.close();
    // The scripted prompt answers the questions in order, using the queued answers.
    bench.Prompt.Answers.push_back(yes ? TMsgButton::Yes : TMsgButton::No);
    const TOldBaseImportResult result = bench.Run();
    QCOMPARE(bench.Prompt.Questions, QStringList{QStringLiteral("Файл ") + bench.NewPath() +
                                                 QStringLiteral(" уже существует. Заменить его?")});
    QCOMPARE(bench.Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    QCOMPARE(result.Ok, yes);
    QCOMPARE(result.Cancelled, !yes);
    QCOMPARE(bench.Left(), (QStringList{"old.mdb", "old.zaro"}));
    if (yes)
        QCOMPARE(bench.Value("select NameTask from Task").toString(), QStringLiteral("Отчёт"));
    else {
        existing.open(QIODevice::ReadOnly);
        QCOMPARE(existing.readAll(), QByteArray("earlier file"));
    }
}

// The second import runs inside the first import's progress callback, while the first is between
// reading and writing.
void TestMdbImport::fileAppearingMeanwhileIsKept() {
    // A second import to the same name finishes while the first one is still reading: the first
    // must not replace the base the second made without asking.
    TImportBench bench;
    bench.Serve(FullStream());
    TScriptedPrompt secondPrompt;
    TOldBaseImport second(secondPrompt);
    second.SetReader(QStringLiteral("/bin/sh"),
                     {"-c", "cat '" + bench.Fixtures.filePath("stream.txt") + "'", "reader"});
    bool ran = false;
    TOldBaseImportResult secondResult;
    bench.Import.Progress = [&](const QString&, qint64) {
        // Only the first progress call starts the second import. Without this guard, every later
        // table would start another import.
        if (ran) return;
        ran = true;
        // This call is given the target path explicitly, and it finishes completely before the
        // first import goes on.
        secondResult = second.Run(bench.OldPath, bench.NewPath());
    };
    const TOldBaseImportResult result = bench.Run();
    QVERIFY2(secondResult.Ok, qPrintable(secondResult.Error));
    QVERIFY(!result.Ok);
    // The first import finds the file that appeared meanwhile and refuses without asking, so the
    // second base with its 2 Job rows survives.
    QCOMPARE(result.Error, QStringLiteral("Файл уже существует: ") + bench.NewPath());
    QCOMPARE(bench.Left(), (QStringList{"old.mdb", "old.zaro"}));
    QCOMPARE(bench.Value("select count(*) from Job").toInt(), 2);
}

// The second program: imports OLD into NEW with a reader printing FIXTURE, then pausing a little.
// Exit 0 when the base was made, 3 when the other program's base was kept, 1 otherwise.
int RunWorker(const QStringList& arguments) {
    // Expects exactly OLD, NEW and FIXTURE, in that order.
    if (arguments.size() != 3) return 1;
    TScriptedPrompt prompt;
    TOldBaseImport import(prompt);
    import.SetReader(QStringLiteral("/bin/sh"),
                     {"-c", "cat '" + arguments[2] + "'; sleep 0.2", "reader"});
    const TOldBaseImportResult result = import.Run(arguments[0], arguments[1]);
    if (result.Ok) return 0;
    QTextStream(stderr) << result.Error << '\n';
    const bool kept = result.Error.startsWith(QStringLiteral("Файл уже существует"));
    // Both a refusal because the file exists and a cancel leave the other program's base in place,
    // so both give 3.
    return kept || result.Cancelled ? 3 : 1;
}

// Two processes import to the same name at once. Exactly one must make the base (exit 0), and the
// other must keep it (exit 3).
void TestMdbImport::twoProgramsImportingToOneName() {
    TImportBench bench;
    bench.Serve(FullStream());
    const QStringList arguments{bench.OldPath, bench.NewPath(),
                                bench.Fixtures.filePath(QStringLiteral("stream.txt"))};
    auto first = StartWorker(arguments);
    auto second = StartWorker(arguments);
    QList<int> codes;
    for (QProcess* process : {first.get(), second.get()}) {
        // Waits up to 60 seconds. A crash would give an abnormal exit status, which the next check
        // catches.
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        codes << process->exitCode();
    }
    // Sorting removes the dependence on which worker won.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<int>{0, 3}));
    QCOMPARE(bench.Left(), (QStringList{"old.mdb", "old.zaro"}));
    QCOMPARE(bench.Value("select count(*) from Job").toInt(), 2);
}

// Cancels during the import. The reader then sleeps for 30 s, so the run can only end through the
// cancel.
void TestMdbImport::cancelLeavesNothing() {
    TImportBench bench;
    bench.Serve(FullStream(), "; exec sleep 30");
    bench.Import.Progress = [&](const QString& table, qint64) {
        if (table == QLatin1String("Task"))
            QTimer::singleShot(0, &bench.Import, &TOldBaseImport::Cancel);
    };
    const TOldBaseImportResult result = bench.Run();
    QVERIFY(result.Cancelled);
    QCOMPARE(result.Error, QStringLiteral("Перенос базы прерван, новая база не создана."));
    QCOMPARE(bench.Left(), QStringList{"old.mdb"});
}

void TestMdbImport::publicSamplesThroughRealReader() {
    // The reader's path is fixed at build time. The test is skipped when that program is missing.
    const QString reader = QStringLiteral(ZARO_MDBREAD);
    if (!QFileInfo(reader).isExecutable()) QSKIP("the old-base reader is not built");
    const QString samples = qEnvironmentVariable("ZARO_TESTDATA") + QStringLiteral("/mdb");
    for (const QString& name :
         {QStringLiteral("nwind.mdb"), QStringLiteral("DateTestDatabase.mdb")}) {
        QVERIFY2(QFileInfo::exists(samples + '/' + name), qPrintable(samples + '/' + name));
        QTemporaryDir dir;
        // Each sample is copied into its own folder, so the folder listing shows exactly what the
        // import left behind.
        QFile::copy(samples + '/' + name, dir.filePath(name));
        TScriptedPrompt prompt;
        TOldBaseImport import(prompt);
        import.SetReader(reader);
        QStringList tables;
        import.Progress = [&](const QString& table, qint64 rows) {
            // A row count of 0 marks the start of a table, so tables collects every table name the
            // real reader produced.
            if (rows == 0) tables << table;
        };
        const TOldBaseImportResult result = import.Run(dir.filePath(name), QString());
        // Neither is a base of this program: refused after reading, with the reason.
        QCOMPARE(result.Error, TOldBaseImport::DamagedMessage(name) +
                                   QStringLiteral("\n(в нём нет ни одной таблицы базы ZARO)"));
        // The refusal must come after the reader actually produced tables, not from failing to
        // read the file.
        QVERIFY2(!tables.isEmpty(), qPrintable(name));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
    }
}

// Imports through the command line with the default reader redirected, then checks that the new
// base became the configured one.
void TestMdbImport::commandLineImportBecomesConfiguredBase() {
    TImportBench bench;
    bench.Serve(FullStream());
    // The default reader is a static setting. It is reset right after the run and before any
    // check, so a failed check cannot leave it set for later tests.
    TOldBaseImport::SetDefaultReaderForTest(
        QStringLiteral("/bin/sh"),
        {"-c", "cat '" + bench.Fixtures.filePath("stream.txt") + "'", "reader"});
    TTestHome home;
    const TCliResult result = RunCommandLine(home, {"base", "import", bench.OldPath});
    TOldBaseImport::SetDefaultReaderForTest(QString());
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    const QStringList lines = result.Out.split('\n');
    // The report lists the new path, then the rows copied per table, then the unknown tables and
    // columns with their counts.
    QCOMPARE(lines.value(0), QStringLiteral("Новая база: ") + bench.NewPath());
    QCOMPARE(lines.value(1), QStringLiteral("Перенесено записей:"));
    QVERIFY(lines.contains(QStringLiteral("  Job          2")));
    QVERIFY(
        lines.contains(QStringLiteral("Не распознаны таблицы, не перенесены: Notes (записей: 1)")));
    QVERIFY(lines.contains(
        QStringLiteral("Не распознаны столбцы таблицы Customer, не перенесены: Fax")));
    QCOMPARE(RunCommandLine(home, {"base", "path"}).Out, bench.NewPath() + '\n');
    // A jobs query on the configured base must succeed, which shows the base is usable, not just
    // configured.
    QCOMPARE(
        RunCommandLine(home, {"jobs", "--from", "2026-12-10", "--to", "2026-12-11", "--csv"}).Code,
        0);
}

// Each row gives: the stream, extra command-line words, whether old.zaro exists beforehand, the
// expected exit code, and a text the error output must contain.
void TestMdbImport::commandLineRefusals_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    const QByteArray good = FullStream();
    QTest::newRow("damaged") << good.left(100) << QStringList() << false << 1
                             << "Файл повреждён или не является базой ZARO: old.mdb";
    QTest::newRow("existing, --no")
        << good << QStringList{"--no"} << true << 1 << "не заменён, база не перенесена.";
    // With neither --yes nor --no, the command line does not replace the file.
    QTest::newRow("existing, no answer given")
        << good << QStringList() << true << 1 << "не заменён, база не перенесена.";
    QTest::newRow("existing, --yes") << good << QStringList{"--yes"} << true << 0 << "";
    // Exit code 2 means a usage error: the command takes one path, so x is taken as the path and y
    // is reported as an extra word.
    QTest::newRow("too many words")
        << good << QStringList{"x", "y"} << false << 2 << "лишние слова: y";
}

void TestMdbImport::commandLineRefusals() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, options);
    QFETCH(bool, existing);
    QFETCH(int, code);
    QFETCH(QString, error);
    TImportBench bench;
    bench.Serve(stream);
    if (existing) {
        QFile file(bench.NewPath());
        // An empty file is enough to trigger the existing-file rule.
        file.open(QIODevice::WriteOnly);
    }
    TOldBaseImport::SetDefaultReaderForTest(
        QStringLiteral("/bin/sh"),
        {"-c", "cat '" + bench.Fixtures.filePath("stream.txt") + "'", "reader"});
    TTestHome home;
    const TCliResult result =
        RunCommandLine(home, QStringList{"base", "import", bench.OldPath} + options);
    TOldBaseImport::SetDefaultReaderForTest(QString());
    QCOMPARE(result.Code, code);
    QVERIFY2(result.Err.contains(error), qPrintable(result.Err));
    // Two entries mean old.zaro is present, either because it already existed or because the
    // import made it. One entry means only the old file is left.
    QCOMPARE(bench.Left().size(), existing || code == 0 ? 2 : 1);
    const QString configured = RunCommandLine(home, {"base", "path"}).Out;
    // The base path is configured only when the import succeeded.
    QCOMPARE(configured == bench.NewPath() + '\n', code == 0);
}

int main(int argc, char** argv) {
    // The application object is created before the branch, so the worker and the tests both have
    // one.
    QCoreApplication app(argc, argv);
    // mid(2) drops the program name and --worker, leaving RunWorker's three arguments.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestMdbImport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mdbimport.moc"
