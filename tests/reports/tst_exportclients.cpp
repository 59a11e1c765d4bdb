/*
 * Runs the command-line tool against a fresh test home for each test and reads its CSV output and
 * workbooks back through TPythonClient, which returns rows as JSON arrays. init stores one job per
 * entry of FFormulas, all on the one day FPeriod asks for, and cleanup drops the home. Two slots
 * delete those jobs and insert their own. Csv returns a command's standard output as bytes. Column
 * picks one column below the title row, and the slots sort it before comparing because only the
 * texts are checked, not their order.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "storage/DayCount.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/PythonClient.h"
#include "support/TestHome.h"

// Every CSV and workbook the program writes, read back as real clients read them: python's csv
// module and openpyxl. A text stays the text that is stored, never a formula, whichever command
// wrote it; the summary names its row without a link and closes with its totals.
class TestExportClients : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void csvTextsAreNeverFormulas_data();
    void csvTextsAreNeverFormulas();
    void workbookTextsAreNeverFormulas();
    void csvKeepsLineBreaksAsStored_data();
    void csvKeepsLineBreaksAsStored();
    void summaryFilesNameTheRowWithoutALinkAndTotal_data();
    void summaryFilesNameTheRowWithoutALinkAndTotal();

  private:
    // Texts of one column of the rows after the title row.
    static QStringList Column(const QJsonArray& rows, int column) {
        QStringList texts;
        // Row 0 is the title row, so the loop starts at 1.
        for (qsizetype row = 1; row < rows.size(); ++row) texts << rows[row].toArray()[column].toString();
        return texts;
    }
    // The command's CSV as the bytes it writes.
    QByteArray Csv(const QStringList& arguments) {
        const TCliResult result = RunCommandLine(*FHome, arguments);
        // A failing command is only warned about; its output is still returned, and the parse or
        // comparison then fails with the warning in the log.
        if (result.Code != 0) qWarning("%s", qPrintable(result.Err));
        return result.Out.toUtf8();
    }

    std::unique_ptr<TTestHome> FHome;
    // Both bounds are the same day, the day every inserted job carries.
    const QStringList FPeriod{"--from", "2027-03-10", "--to", "2027-03-10"};
    // What a spreadsheet would take for a formula, as jobs' titles, in the order they are listed.
    const QStringList FFormulas{"=1+2", "@SUM(A1)", "+7 999", "-5", " =2*3", "\t=1"};
};

void TestExportClients::init() {
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    // Jobs differ in start hour (8, 9, and so on) and in setting date by a hundredth of a day
    // each.
    for (int i = 0; i < FFormulas.size(); ++i)
        InsertRow(data, QStringLiteral("Job"),
                  {{QStringLiteral("PlanJob"), FFormulas[i]},
                   {QStringLiteral("JobDate"), EncodeDate(2027, 3, 10)},
                   {QStringLiteral("TimePlanStart"), EncodeTime(8 + i, 0)},
                   {QStringLiteral("JobSettingDate"), EncodeDate(2027, 3, 1) + i / 100.0}});
}

void TestExportClients::cleanup() { FHome.reset(); }

void TestExportClients::csvTextsAreNeverFormulas_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<int>("column");
    // The two commands lay out their files differently: jobs uses commas with the title in column
    // 6, and report jobs uses semicolons with it in column 4. The reader gets the matching
    // delimiter.
    QTest::newRow("jobs --csv") << QStringList{"jobs", "--csv"} << ',' << 6;
    QTest::newRow("report jobs --csv") << QStringList{"report", "jobs", "--csv"} << ';' << 4;
}

void TestExportClients::csvTextsAreNeverFormulas() {
    QFETCH(QStringList, command);
    QFETCH(char, delimiter);
    QFETCH(int, column);
    TPythonClient python;
    const QJsonArray rows = python.CsvRows(Csv(command + FPeriod), delimiter);
    QVERIFY2(python.Error.isEmpty(), qPrintable(python.Error));
    // One rule for every file: the text behind an apostrophe, which a spreadsheet shows as text.
    QStringList expected;
    // The apostrophe goes before the whole stored text, leading space or tab included, so " =2*3"
    // is expected as "' =2*3".
    for (const QString& formula : FFormulas) expected << QLatin1Char('\'') + formula;
    QStringList listed = Column(rows, column);
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
}

void TestExportClients::workbookTextsAreNeverFormulas() {
    const QString file = FHome->Path(QStringLiteral("отчет.xlsx"));
    const TCliResult result = RunCommandLine(*FHome, QStringList{"report", "jobs", "--xlsx", file} + FPeriod);
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    TPythonClient python;
    const QJsonArray rows = python.SheetRows(file);
    QVERIFY2(python.Error.isEmpty(), qPrintable(python.Error));
    // One title row plus one row per job.
    QCOMPARE(rows.size(), 1 + FFormulas.size());
    QStringList titles;
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QJsonObject cell = rows[row].toArray()[4].toObject();
        // Each title must come back as a string-typed cell whose value equals the stored text
        // exactly, with no apostrophe as in the CSV.
        QCOMPARE(cell["type"].toString(), QStringLiteral("s"));
        titles << cell["value"].toString();
    }
    QStringList expected = FFormulas;
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
}

void TestExportClients::csvKeepsLineBreaksAsStored_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<int>("column");
    QTest::newRow("jobs --csv") << QStringList{"jobs", "--csv"} << ',' << 6;
    QTest::newRow("report jobs --csv") << QStringList{"report", "jobs", "--csv"} << ';' << 4;
}

void TestExportClients::csvKeepsLineBreaksAsStored() {
    QFETCH(QStringList, command);
    QFETCH(char, delimiter);
    QFETCH(int, column);
    // A lone line feed, a CR LF, and the separators and quotes of both commands. The reader must
    // return each text exactly as stored, CR LF included.
    const QStringList texts{QStringLiteral("строка\nвторая"), QStringLiteral("строка\r\nвторая"),
                            QStringLiteral("a;b,c \"d\"")};
    TdmMain& data = FHome->Data();
    // The jobs from init are removed so the file lists only these three.
    data.ExecSQL(QStringLiteral("delete from Job"));
    for (int i = 0; i < texts.size(); ++i)
        InsertRow(data, QStringLiteral("Job"),
                  {{QStringLiteral("PlanJob"), texts[i]},
                   {QStringLiteral("JobDate"), EncodeDate(2027, 3, 10)},
                   {QStringLiteral("TimePlanStart"), EncodeTime(8 + i, 0)},
                   {QStringLiteral("JobSettingDate"), EncodeDate(2027, 3, 1) + i / 100.0}});
    TPythonClient python;
    const QJsonArray rows = python.CsvRows(Csv(command + FPeriod), delimiter);
    QVERIFY2(python.Error.isEmpty(), qPrintable(python.Error));
    QCOMPARE(rows.size(), 1 + texts.size());
    QStringList listed = Column(rows, column);
    QStringList expected = texts;
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
}

void TestExportClients::summaryFilesNameTheRowWithoutALinkAndTotal_data() {
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("none");
    // Each grouping has its own label for the row of jobs without a link of that kind.
    QTest::newRow("task") << "task" << "(без задачи)";
    QTest::newRow("project") << "project" << "(без проекта)";
    QTest::newRow("customer") << "customer" << "(без заказчика)";
    QTest::newRow("category") << "category" << "(без категории)";
}

void TestExportClients::summaryFilesNameTheRowWithoutALinkAndTotal() {
    QFETCH(QString, by);
    QFETCH(QString, none);
    TdmMain& data = FHome->Data();
    data.ExecSQL(QStringLiteral("delete from Job"));
    // One linked record of each kind, all named =Т, so whichever grouping is asked for, the linked
    // row carries the formula-like name.
    const QVariantMap links{
        {QStringLiteral("FIDTask"), InsertRow(data, QStringLiteral("Task"), {{QStringLiteral("NameTask"), "=Т"}})},
        {QStringLiteral("FidProject"),
         InsertRow(data, QStringLiteral("Project"), {{QStringLiteral("NameProject"), "=Т"}})},
        {QStringLiteral("FidCustomer"),
         InsertRow(data, QStringLiteral("Customer"), {{QStringLiteral("NameCustomer"), "=Т"}})},
        {QStringLiteral("FIDKindJob"),
         InsertRow(data, QStringLiteral("KindJob"), {{QStringLiteral("NameKindJob"), "=Т"}})}};
    QVariantMap linked = links;
    linked.insert(QStringLiteral("JobDate"), EncodeDate(2027, 3, 10));
    // The linked job has 20 hours planned and 26 spent; the second job has 1.5 hours planned,
    // nothing spent and no links.
    linked.insert(QStringLiteral("TimePlanExecution"), 20 * kOneHour);
    linked.insert(QStringLiteral("TimeFactExecution"), 26 * kOneHour);
    InsertRow(data, QStringLiteral("Job"), linked);
    InsertRow(data, QStringLiteral("Job"),
              {{QStringLiteral("JobDate"), EncodeDate(2027, 3, 10)},
               {QStringLiteral("TimePlanExecution"), 1.5 * kOneHour}});
    const QStringList call = QStringList{"report", "summary", "--by", by} + FPeriod;

    TPythonClient python;
    const QJsonArray csv = python.CsvRows(Csv(call + QStringList{"--csv"}), ';');
    QVERIFY2(python.Error.isEmpty(), qPrintable(python.Error));
    // Four rows: header, linked row, unlinked row and totals. Planned 20:00 + 1:30 = 21:30; spent
    // 26:00 plus the missing value as 0:00 = 26:00.
    QCOMPARE(csv.size(), 4);
    QCOMPARE(csv[1].toArray().toVariantList(), (QVariantList{"'=Т", "20:00", "26:00"}));
    QCOMPARE(csv[2].toArray().toVariantList(), (QVariantList{none, "1:30", "0:00"}));
    QCOMPARE(csv[3].toArray().toVariantList(), (QVariantList{"Итого", "21:30", "26:00"}));

    const QString file = FHome->Path(QStringLiteral("свод.xlsx"));
    const TCliResult written = RunCommandLine(*FHome, call + QStringList{"--xlsx", file});
    QVERIFY2(written.Code == 0, qPrintable(written.Err));
    const QJsonArray sheet = python.SheetRows(file);
    QVERIFY2(python.Error.isEmpty(), qPrintable(python.Error));
    QCOMPARE(sheet.size(), 4);
    const auto cell = [&](int row, int column) { return sheet[row].toArray()[column].toObject(); };
    // In the workbook the same name stays a string cell, without the apostrophe the CSV adds.
    QCOMPARE(cell(1, 0)["value"].toString(), QStringLiteral("=Т"));
    QCOMPARE(cell(1, 0)["type"].toString(), QStringLiteral("s"));
    QCOMPARE(cell(2, 0)["value"].toString(), none);
    QCOMPARE(cell(3, 0)["value"].toString(), QStringLiteral("Итого"));
    // The totals row is bold in all three columns and the rows above it are not.
    for (int column = 0; column < 3; ++column) QVERIFY(cell(3, column)["bold"].toBool());
    QVERIFY(!cell(2, 0)["bold"].toBool());
    // The totals are durations like the rows: numbers shown as hours past a day.
    QCOMPARE(cell(3, 1)["format"].toString(), QStringLiteral("[h]:mm"));
    QCOMPARE(cell(3, 2)["format"].toString(), QStringLiteral("[h]:mm"));
    // The reader gives durations as text: 21.5 hours reads 21:30:00, while 26 hours crosses a day
    // and reads 1 day, 2:00:00.
    QCOMPARE(cell(3, 1)["value"].toString(), QStringLiteral("21:30:00"));
    QCOMPARE(cell(3, 2)["value"].toString(), QStringLiteral("1 day, 2:00:00"));
}

QTEST_GUILESS_MAIN(TestExportClients)
#include "tst_exportclients.moc"
