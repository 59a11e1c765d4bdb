/*
 * Checks WriteXlsx, and WriteCsv when the disk is full, by writing tables and reading the workbook
 * back with the external unzip tool. ReadSheet parses sheet1.xml, sharedStrings.xml and styles.xml
 * into a TSheet, which maps each cell to its type, value, style and number format. initTestCase
 * writes the Fixture table once, and every cell check reads that one FSheet. The same binary also
 * serves as the second program: main hands "--worker" runs to RunWorker, which either keeps
 * rewriting a target file or runs the full-disk check, and reports the outcome through its exit
 * code.
 */
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <unistd.h>

#include "reports/CsvWriter.h"
#include "reports/ExportFileText.h"
#include "reports/XlsxWriter.h"
#include "storage/DayCount.h"
#include "support/AsOtherUser.h"
#include "support/FailingTarget.h"
#include "support/SecondProgram.h"
#include "support/SmallDisk.h"

namespace {

// One cell read from the sheet XML: Style is the cell's index into the cellXfs styles, and Formula
// marks an f element inside the cell.
struct TCell {
    QString Type;  // "s" shared string, "n" number, "" blank (the sheet writes no type for numbers)
    QString Value;
    int Style = 0;
    bool Formula = false;
};

struct TSheet {
    QMap<QString, TCell> Cells;
    QStringList RowNumbers;
    QMap<int, double> ColumnWidths;  // by 1-based column
    QString FrozenPane;              // "ySplit,state"
    QStringList Strings;
    QList<int> StyleNumberFormats;   // numFmtId of each cell style
    // Custom number formats, keyed by numFmtId and holding their formatCode.
    QMap<int, QString> NumberFormats;

    QString Text(const QString& ref) const {
        const TCell cell = Cells.value(ref);
        // Only shared-string cells have text; numbers, blanks and an index past Strings all give
        // an empty string.
        return cell.Type == QLatin1String("s") ? Strings.value(cell.Value.toInt()) : QString();
    }
    QString Format(const QString& ref) const {
        // Follows the cell's style to its numFmtId and then to the format code; an id that is not
        // among the custom formats, built-in ones included, reads as "General".
        return NumberFormats.value(StyleNumberFormats.value(Cells.value(ref).Style), QStringLiteral("General"));
    }
};

QByteArray Unzip(const QString& file, const QString& member) {
    QProcess unzip;
    // -p writes the member's bytes to standard output instead of extracting them to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    // A run past 30 seconds, a failed run or a missing member gives empty data, which parses as an
    // empty sheet; initTestCase stops on that.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

TSheet ReadSheet(const QString& file) {
    TSheet sheet;
    QXmlStreamReader xml(Unzip(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    // ref keeps the last opened c element, so the v and f elements that follow attach to that
    // cell.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            sheet.RowNumbers += attributes.value(QLatin1String("r")).toString();
        } else if (xml.name() == QLatin1String("c")) {
            ref = attributes.value(QLatin1String("r")).toString();
            sheet.Cells[ref] = {attributes.value(QLatin1String("t")).toString(), {},
                                attributes.value(QLatin1String("s")).toInt(), false};
        } else if (xml.name() == QLatin1String("v")) {
            sheet.Cells[ref].Value = xml.readElementText();
            // A v without a t attribute is a number; a cell with no v at all keeps an empty type,
            // which is the blank case.
            if (sheet.Cells[ref].Type.isEmpty()) sheet.Cells[ref].Type = QStringLiteral("n");
        } else if (xml.name() == QLatin1String("f")) {
            sheet.Cells[ref].Formula = true;
        } else if (xml.name() == QLatin1String("col")) {
            // One col element covers columns min through max, and each of them gets the same
            // width.
            for (int col = attributes.value(QLatin1String("min")).toInt();
                 col <= attributes.value(QLatin1String("max")).toInt(); ++col)
                sheet.ColumnWidths[col] = attributes.value(QLatin1String("width")).toDouble();
        } else if (xml.name() == QLatin1String("pane")) {
            sheet.FrozenPane = attributes.value(QLatin1String("ySplit")).toString() + u',' +
                               attributes.value(QLatin1String("state")).toString();
        }
    }
    // clear resets the reader, so the same object can parse the next part of the workbook.
    xml.clear();
    xml.addData(Unzip(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // Each si starts a new string and every t inside it, such as rich-text runs, is appended
        // to it, so Strings stays indexed by shared-string number.
        if (xml.name() == QLatin1String("si")) sheet.Strings += QString();
        else if (xml.name() == QLatin1String("t")) sheet.Strings.last() += xml.readElementText();
    }
    xml.clear();
    xml.addData(Unzip(file, QStringLiteral("xl/styles.xml")));
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // xf elements also occur outside cellXfs, so only those between its start and end tags are
        // taken, in order, matching the s index that cells carry.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) inCellStyles = false;
        if (token != QXmlStreamReader::StartElement) continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            sheet.NumberFormats[attributes.value(QLatin1String("numFmtId")).toInt()] =
                attributes.value(QLatin1String("formatCode")).toString();
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (inCellStyles && xml.name() == QLatin1String("xf"))
            sheet.StyleNumberFormats += attributes.value(QLatin1String("numFmtId")).toInt();
    }
    return sheet;
}

// Longer than kCellTextLimit, so the writer has to cut it.
const QString kLongText = QString(40000, u'ж');

// The data rows cover each column kind, empty values, text that looks like a formula or starts
// with @, control characters and the long text. The third field of the second column makes its
// empty values come out as 0 (B3), while the last Duration column leaves them blank (E3). The
// first duration is one day plus 3:05, which the [h]:mm format shows as 27:05.
TExportTable Fixture() {
    TExportTable table;
    table.Columns = {{QStringLiteral("Дата"), TExportKind::Date},
                     {QStringLiteral("Потрачено"), TExportKind::Duration, true},
                     {QStringLiteral("Наименование"), TExportKind::Text},
                     {QStringLiteral("Число"), TExportKind::Number},
                     {QStringLiteral("Начало"), TExportKind::Duration}};
    table.Rows = {
        {EncodeDate(2026, 12, 10), 1.0 + EncodeTime(3, 5), QStringLiteral("Годовой отчёт"), 1.5, 0.25},
        {QDate(2026, 12, 11), QVariant(), QStringLiteral("=HYPERLINK(\"http://x\")"), QVariant(), QVariant()},
        {QVariant(), EncodeTime(0, 30), QStringLiteral("до\x01\x07по\r\nсле\x1f"), 3, QVariant()},
        {EncodeDate(2026, 12, 12), 0.0, kLongText, -2, QVariant()},
        {EncodeDate(2026, 12, 13), 0.0, QStringLiteral("@cmd"), QVariant(), QVariant()},
    };
    return table;
}

// How many writes each of the two programs makes to the shared target.
constexpr int kWritesAtOnce = 15;

// Two data rows, so a sheet with three rows tells this table apart from the fixture's six.
TExportTable SecondProgramTable() {
    TExportTable table;
    table.Columns = {{QStringLiteral("Наименование"), TExportKind::Text}};
    table.Rows = {{QStringLiteral("второй")}, {QStringLiteral("второй")}};
    return table;
}

// Random Cyrillic texts that do not compress: a workbook far larger than a small disk.
TExportTable IncompressibleTable() {
    // The fixed seed gives the same 400 rows of 500 letters on every run, each letter being one of
    // 32 consecutive code points starting at u'а'.
    QRandomGenerator random(7);
    TExportTable table;
    table.Columns = {{QStringLiteral("Наименование"), TExportKind::Text}};
    for (int row = 0; row < 400; ++row) {
        QString text;
        for (int i = 0; i < 500; ++i) text += QChar(u'а' + random.bounded(32));
        table.Rows += QVariantList{text};
    }
    return table;
}

// Declared here because RunDiskFullWorker uses it before its definition further down.
QByteArray ReadAll(const QString& path);

// Runs on a small disk mounted at the folder: the export fails and the earlier file stays.
int RunDiskFullWorker(const QString& folder, const QString& format) {
    const QString name = QStringLiteral("отчет.") + format;
    const QString target = folder + u'/' + name;
    QFile earlier(target);
    // The earlier file holds exactly "earlier", so any change to it shows afterwards.
    if (!earlier.open(QIODevice::WriteOnly) || earlier.write("earlier") != 7) return 2;
    earlier.close();
    QString reason;
    const bool written = format == QLatin1String("csv") ? WriteCsv(IncompressibleTable(), target, &reason)
                                                        : WriteXlsx(IncompressibleTable(), target, &reason);
    // Each failing step has its own exit code from 2 to 5, so the parent test can tell which check
    // failed.
    if (written) return 3;
    // The reason must carry the disk-full wording, and the earlier content must still be intact.
    if (!reason.contains(QStringLiteral("нет места на диске")) || ReadAll(target) != "earlier") {
        qWarning("%s", qPrintable(reason));
        return 4;
    }
    // Only the target may remain, hidden files included, so no temporary file is left behind.
    if (QDir(folder).entryList(QDir::Files | QDir::Hidden) != QStringList{name}) return 5;
    return 0;
}

// The second program: writes its own table to the file again and again.
int RunWorker(const QStringList& arguments) {
    // A first argument of "disk-full" selects the disk-full run, with the folder and format after
    // it; any other first argument is the target path.
    if (arguments.value(0) == QLatin1String("disk-full")) return RunDiskFullWorker(arguments.value(1), arguments.value(2));
    QString reason;
    // Each pass is a full WriteXlsx of the small table; the first failure logs its reason and
    // exits with 1.
    for (int i = 0; i < kWritesAtOnce; ++i)
        if (!WriteXlsx(SecondProgramTable(), arguments.value(0), &reason)) {
            qWarning("%s", qPrintable(reason));
            return 1;
        }
    return 0;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TXlsxWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Writes the fixture once for all the checks below. A success must leave reason empty, and an
    // empty read-back is reported as unzip being unable to read the workbook.
    void initTestCase() {
        QVERIFY(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("отчет.xlsx"));
        QString reason;
        QVERIFY2(WriteXlsx(Fixture(), FFile, &reason), qPrintable(reason));
        QVERIFY(reason.isEmpty());
        FSheet = ReadSheet(FFile);
        QVERIFY2(!FSheet.Cells.isEmpty(), "unzip could not read the workbook back");
    }

    void cells_data() {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("title") << "B1" << "s" << "Потрачено" << "General";
        QTest::newRow("last title") << "E1" << "s" << "Начало" << "General";
        // Date cells are number serials with the dd.mm.yyyy format; A3, built from a QDate for the
        // next day, must be exactly one more.
        QTest::newRow("date") << "A2" << "n" << "46366" << "dd.mm.yyyy";
        QTest::newRow("date from QDate") << "A3" << "n" << "46367" << "dd.mm.yyyy";
        // An empty date keeps the date style but has no value.
        QTest::newRow("empty date") << "A4" << "" << "" << "dd.mm.yyyy";
        QTest::newRow("duration past a day") << "B2" << "n" << QString::number(1.0 + EncodeTime(3, 5), 'g', 17)
                                             << "[h]:mm";
        QTest::newRow("empty duration as 0:00") << "B3" << "n" << "0" << "[h]:mm";
        QTest::newRow("empty duration left empty") << "E3" << "" << "" << "[h]:mm";
        QTest::newRow("cyrillic text") << "C2" << "s" << "Годовой отчёт" << "General";
        QTest::newRow("formula-like text") << "C3" << "s" << "=HYPERLINK(\"http://x\")" << "General";
        QTest::newRow("at-sign text") << "C6" << "s" << "@cmd" << "General";
        // \x01, \x07, \x1f and the \r of \r\n are dropped, which leaves the newline in place.
        QTest::newRow("control characters removed") << "C4" << "s" << "допо\nсле" << "General";
        QTest::newRow("number") << "D2" << "n" << "1.5" << "General";
        QTest::newRow("negative number") << "D5" << "n" << "-2" << "General";
    }
    // No tested cell may hold a formula, not even the texts that start with "=" or "@".
    void cells() {
        QFETCH(QString, ref);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        const TCell cell = FSheet.Cells.value(ref);
        QCOMPARE(cell.Type, type);
        QVERIFY(!cell.Formula);
        if (type == QLatin1String("s"))
            QCOMPARE(FSheet.Text(ref), value);
        else if (type == QLatin1String("n"))
            QCOMPARE(cell.Value.toDouble(), value.toDouble());
        QCOMPARE(FSheet.Format(ref), format);
    }

    void sheetHoldsOneTitleRowAndEveryDataRow() {
        // One title row and five data rows, numbered 1 to 6, with the pane frozen below row 1.
        QCOMPARE(FSheet.RowNumbers, (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(FSheet.FrozenPane, QStringLiteral("1,frozen"));
        for (const TCell& cell : FSheet.Cells) QVERIFY(!cell.Formula);
        const QByteArray xml = Unzip(FFile, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The raw XML is searched as well, so an f element anywhere fails the check, not only one
        // inside a cell that was read back.
        QVERIFY(!xml.contains("<f>") && !xml.contains("<f "));
        for (const QString& text : FSheet.Strings)
            for (const QChar c : text) QVERIFY(c.unicode() >= 0x20 || c == u'\n' || c == u'\t');
    }

    void longTextIsCutWithAMark() {
        const QString text = FSheet.Text(QStringLiteral("C5"));
        // The text is cut to exactly kCellTextLimit characters, the last being the ellipsis mark,
        // and its start is kept.
        QCOMPARE(text.size(), kCellTextLimit);
        QVERIFY(text.endsWith(u'…'));
        QVERIFY(text.startsWith(kLongText.left(1000)));
    }

    void columnsFitTheirTexts() {
        // The date column fits its ten-character format and the title column fits its title, while
        // the text column stops at a width from 60 up to 61 despite the long text.
        QVERIFY(FSheet.ColumnWidths.value(1) >= 10);                                          // "dd.mm.yyyy"
        QVERIFY(FSheet.ColumnWidths.value(2) >= QStringLiteral("Потрачено").size());
        QVERIFY(FSheet.ColumnWidths.value(3) >= 60 && FSheet.ColumnWidths.value(3) < 61);  // capped
        QVERIFY(FSheet.ColumnWidths.value(4) < 20);
    }

    // TFailingTarget::AddRows supplies the "failure" column that is fetched below.
    void failedWriteKeepsTheEarlierFile_data() { TFailingTarget::AddRows(); }
    void failedWriteKeepsTheEarlierFile() {
        QFETCH(QString, failure);
        TFailingTarget target(failure, QStringLiteral("отчет.xlsx"));
        bool written = true;
        QString reason;
        {
            // otherUser lives only inside this block, so it is destroyed before the checks run.
            TAsOtherUser otherUser;
            written = WriteXlsx(Fixture(), target.Target(), &reason);
        }
        QVERIFY(!written);
        // The reason must contain a lowercase Cyrillic letter, and ExportErrorMessage must wrap it
        // in parentheses after its fixed text.
        QVERIFY2(reason.contains(QRegularExpression(QStringLiteral("[а-я]"))), qPrintable(reason));
        QVERIFY(target.Unchanged());
        QCOMPARE(ExportErrorMessage(reason), QStringLiteral("Произошла ошибка при экспорте (") + reason + u')');
    }

    void rewriteReplacesTheEarlierFileAndKeepsItsRights() {
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("отчет.xlsx"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
        file.close();
        // Group read and write are set on top of the owner's rights, and the rewrite must carry
        // them over.
        const auto rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
        QVERIFY(QFile::setPermissions(target, rights));
        QString reason;
        QVERIFY2(WriteXlsx(Fixture(), target, &reason), qPrintable(reason));
        QCOMPARE(ReadSheet(target).RowNumbers.size(), 6);
        // The current user's bits are masked out of the comparison, which leaves the owner and
        // group bits set above.
        QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), rights);
        // The folder must still hold just one file, so nothing temporary is left behind.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void twoProgramsWritingOneFileLeaveAWholeWorkbook() {
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("отчет.xlsx"));
        // The second program rewrites the same target kWritesAtOnce times while this loop does the
        // same.
        const auto second = StartWorker({target});
        QString reason;
        for (int i = 0; i < kWritesAtOnce; ++i) {
            QVERIFY2(WriteXlsx(Fixture(), target, &reason), qPrintable(reason));
            // Whichever program wrote last, the file read is always one whole workbook.
            const qsizetype rows = ReadSheet(target).RowNumbers.size();
            // Six rows means the fixture and three means the second program's table; any other
            // count is a mixed or partial file.
            QVERIFY2(rows == Fixture().Rows.size() + 1 || rows == SecondProgramTable().Rows.size() + 1,
                     qPrintable(QString::number(rows)));
        }
        QVERIFY(Finished(*second));
        // After both programs are done, only the target remains in the folder.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("отчет.xlsx")});
    }

    void fullDiskLeavesTheEarlierFile_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("csv") << "csv";
    }
    void fullDiskLeavesTheEarlierFile() {
        QFETCH(QString, format);
        const QString unavailable = SmallDiskUnavailable();
        // When SmallDiskUnavailable gives a non-empty reason, the case is skipped with that text.
        if (!unavailable.isEmpty()) QSKIP(qPrintable(unavailable));
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("disk")));
        // The small disk lives in a mount namespace of its own and vanishes with it.
        const QString disk = root.filePath(QStringLiteral("disk"));
        // The worker runs the disk-full case on the small disk and returns RunDiskFullWorker's
        // code; 77 is taken as a skip, and any code other than 0 fails.
        const int code = RunWorkerOnSmallDisk(disk, {QStringLiteral("disk-full"), disk, format});
        if (code == 77) QSKIP("no small disk could be mounted here");
        QCOMPARE(code, 0);
    }

    void fullDiskIsSkippedWhereNoNamespaceCanBeMade() {
        // Runs fullDiskLeavesTheEarlierFile again with namespace creation denied. That run must
        // end with code 0 and print SKIP instead of failing, and under an effective user id of 0
        // its output must also carry DeniedNamespaceMessage.
        const TDeniedNamespaceRun run = RunWithNamespaceDenied(QStringLiteral("fullDiskLeavesTheEarlierFile"));
        QVERIFY2(run.Code == 0, qPrintable(run.Output));
        QVERIFY2(run.Output.contains(QStringLiteral("SKIP")), qPrintable(run.Output));
        if (::geteuid() == 0) QVERIFY2(run.Output.contains(DeniedNamespaceMessage()), qPrintable(run.Output));
    }

private:
    // FDir holds FFile for the whole run, and FSheet is the workbook as read back once in
    // initTestCase.
    QTemporaryDir FDir;
    QString FFile;
    TSheet FSheet;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A "--worker" first argument makes this process the second program: RunWorker gets the
    // arguments after it, its result becomes the exit code, and no tests run.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TXlsxWriterTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_xlsx.moc"
