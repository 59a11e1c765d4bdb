/*
 * Checks CSV export through CsvText, CleanCellText and WriteCsv using Qt Test data-driven slots.
 * Each field case builds a two-column TExportTable with the tested value in the first column
 * beside a fixed text. It then compares the whole output after its three-byte prefix, so the
 * header, the semicolon separator and the CR LF line ends are checked along with the field.
 * cellText checks text cleaning on its own. The write case works in a temporary folder and
 * compares the folder listing before and after, so a finished or failed write must leave no extra
 * entries.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "reports/CsvWriter.h"
#include "reports/ExportFileText.h"
#include "storage/DayCount.h"

// Registers the enum so QTest::addColumn and QFETCH can carry it through the data table.
Q_DECLARE_METATYPE(TExportKind)

class TCsvWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the column kind, whether a null counts as zero, the stored value and the one
    // field expected in the CSV. A text holding the semicolon, a quote, a line break or a leading
    // space is quoted, with inner quotes doubled. A text starting with =, +, - or @, even after
    // leading spaces or a tab, gets an apostrophe in front.
    void field_data() {
        QTest::addColumn<TExportKind>("kind");
        QTest::addColumn<bool>("nullAsZero");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        const auto text = TExportKind::Text;
        QTest::newRow("plain") << text << false << QVariant(QStringLiteral("Отчёт")) << "Отчёт";
        QTest::newRow("separator quoted") << text << false << QVariant(QStringLiteral("а;б")) << "\"а;б\"";
        QTest::newRow("quote doubled") << text << false << QVariant(QStringLiteral("он \"сказал\""))
                                       << "\"он \"\"сказал\"\"\"";
        // Line breaks stay as they are stored.
        QTest::newRow("line feed quoted") << text << false << QVariant(QStringLiteral("а\nб")) << "\"а\nб\"";
        QTest::newRow("CR LF quoted") << text << false << QVariant(QStringLiteral("а\r\nб")) << "\"а\r\nб\"";
        QTest::newRow("lone CR quoted") << text << false << QVariant(QStringLiteral("а\rб")) << "\"а\rб\"";
        QTest::newRow("outer space quoted") << text << false << QVariant(QStringLiteral(" а")) << "\" а\"";
        QTest::newRow("formula") << text << false << QVariant(QStringLiteral("=1+1")) << "'=1+1";
        QTest::newRow("plus") << text << false << QVariant(QStringLiteral("+7 999")) << "'+7 999";
        QTest::newRow("minus") << text << false << QVariant(QStringLiteral("-")) << "'-";
        // The apostrophe goes before the text and the quoting wraps both, so @a;b becomes "'@a;b".
        QTest::newRow("at-sign") << text << false << QVariant(QStringLiteral("@a;b")) << "\"'@a;b\"";
        QTest::newRow("control characters kept") << text << false << QVariant(QStringLiteral("а\x01\x1b" "б"))
                                                 << "а\x01\x1b" "б";
        QTest::newRow("formula after spaces") << text << false << QVariant(QStringLiteral("  =1")) << "\"'  =1\"";
        QTest::newRow("formula behind a tab") << text << false << QVariant(QStringLiteral("\t=1")) << "\"'\t=1\"";
        QTest::newRow("at-sign function") << text << false << QVariant(QStringLiteral("@SUM(A1)")) << "'@SUM(A1)";
        // A comma alone needs no quoting, since the separator is the semicolon.
        QTest::newRow("comma not quoted") << text << false << QVariant(QStringLiteral("а, б")) << "а, б";
        QTest::newRow("null text") << text << false << QVariant() << "";
        // A number in a text column is written as text, so -5 gets the same apostrophe as any
        // leading minus.
        QTest::newRow("number as text") << text << false << QVariant(-5) << "'-5";
        QTest::newRow("date") << TExportKind::Date << false << QVariant(EncodeDate(2026, 12, 10)) << "10.12.2026";
        QTest::newRow("null date") << TExportKind::Date << false << QVariant() << "";
        // One day plus three hours five minutes comes out as 27:05, so hours keep counting past 24
        // instead of wrapping.
        QTest::newRow("duration") << TExportKind::Duration << false << QVariant(1.0 + EncodeTime(3, 5)) << "27:05";
        // With nullAsZero a missing duration prints as 0:00; without it the field stays empty,
        // like a null text or date.
        QTest::newRow("null duration as 0:00") << TExportKind::Duration << true << QVariant() << "0:00";
        QTest::newRow("null duration empty") << TExportKind::Duration << false << QVariant() << "";
        // The decimal mark is a comma: -1.5 is written -1,5.
        QTest::newRow("number") << TExportKind::Number << false << QVariant(-1.5) << "-1,5";
    }
    void field() {
        QFETCH(TExportKind, kind);
        QFETCH(bool, nullAsZero);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        TExportTable table;
        // The second column puts a fixed field after the tested one, so a value that swallowed the
        // separator or broke the line would show up in the comparison.
        table.Columns = {{QStringLiteral("А"), kind, nullAsZero}, {QStringLiteral("Б"), TExportKind::Text}};
        table.Rows = {{value, QStringLiteral("x")}};
        const QByteArray csv = CsvText(table);
        // The output opens with a three-byte marker; mid(3) drops it before the rest is decoded
        // and compared.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(csv.mid(3)), QStringLiteral("А;Б\r\n") + field + QStringLiteral(";x\r\n"));
    }

    // CleanCellText keeps tab and line feed and turns CR LF and a lone CR into line feeds. It
    // removes C0 controls, DEL, C1 controls and unpaired surrogates, and cuts text longer than
    // kCellTextLimit.
    void cellText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("tab and line feed kept") << QStringLiteral("а\tб\nв") << QStringLiteral("а\tб\nв");
        QTest::newRow("CR LF and CR become line feeds") << QStringLiteral("а\r\nб\rв") << QStringLiteral("а\nб\nв");
        QTest::newRow("C0, DEL and C1 removed") << QStringLiteral("а\x00\x7f\u0085б") << QStringLiteral("аб");
        QTest::newRow("lone surrogate removed") << QString(QChar(0xD800)) + u'а' << QStringLiteral("а");
        QTest::newRow("pair kept") << emoji << emoji;
        QTest::newRow("at the limit kept") << QString(kCellTextLimit, u'ж') << QString(kCellTextLimit, u'ж');
        // A cut keeps limit-1 units and adds an ellipsis, so the result is exactly at the limit.
        // With limit-2 letters and two emoji (limit+2 units), keeping limit-1 would split the
        // first pair, so the whole pair goes and the ellipsis follows the letters.
        QTest::newRow("over the limit cut") << QString(kCellTextLimit + 1, u'ж')
                                            << QString(kCellTextLimit - 1, u'ж') + u'…';
        QTest::newRow("cut keeps a pair whole") << QString(kCellTextLimit - 2, u'ж') + emoji + emoji
                                                << QString(kCellTextLimit - 2, u'ж') + u'…';
    }
    void cellText() {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(CleanCellText(text), clean);
    }

    // A null date with a null text, and a row with no values at all, each still give one line with
    // both fields empty: three rows, three lines after the header.
    void everyRowIsOneLine() {
        TExportTable table;
        table.Columns = {{QStringLiteral("Дата"), TExportKind::Date}, {QStringLiteral("Сделано"), TExportKind::Text}};
        table.Rows = {{EncodeDate(2026, 1, 1), QStringLiteral("раз")}, {QVariant(), QVariant()}, {}};
        const QByteArray csv = CsvText(table);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(csv.mid(3)), QStringLiteral("Дата;Сделано\r\n01.01.2026;раз\r\n;\r\n;\r\n"));
    }

    // Totals come after the rows as one more line in the row format. One day plus two hours prints
    // 26:00, and the total of one day plus three and a half hours prints 27:30.
    void totalsCloseTheTable() {
        TExportTable table;
        table.Columns = {{QStringLiteral("Проект")}, {QStringLiteral("Потрачено"), TExportKind::Duration, true}};
        table.Rows = {{QStringLiteral("Дача"), 1.0 + EncodeTime(2, 0)}};
        table.Totals = {QStringLiteral("Итого"), 1.0 + EncodeTime(3, 30)};
        QCOMPARE(QString::fromUtf8(CsvText(table).mid(3)),
                 QStringLiteral("Проект;Потрачено\r\nДача;26:00\r\nИтого;27:30\r\n"));
    }

    // An empty failure is the success case. The other two make the write fail, one through a
    // folder without write rights and one through a folder sitting on the target name.
    void writeReplacesTheFileOrKeepsTheEarlierOne_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("written") << "";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("name taken by a folder") << "name taken by a folder";
    }
    void writeReplacesTheFileOrKeepsTheEarlierOne() {
        QFETCH(QString, failure);
        QTemporaryDir root;
        QDir folder(root.path());
        const QString target = folder.filePath(QStringLiteral("отчет.csv"));
        QByteArray earlier;
        // A folder in place of the file leaves earlier empty, which skips the content check at the
        // end.
        if (failure == QLatin1String("name taken by a folder")) {
            QVERIFY(folder.mkdir(QStringLiteral("отчет.csv")));
        } else {
            earlier = "earlier";
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        // Listing taken before the write, hidden entries included, so any file left beside the
        // target after success or failure changes it.
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                              QFile::ReadOther | QFile::ExeOther;
        // Read and execute stay, write is removed for everyone, so nothing can be created or
        // renamed in the folder.
        if (failure == QLatin1String("read-only folder")) QVERIFY(QFile::setPermissions(folder.path(), readOnly));
        TExportTable table;
        table.Columns = {{QStringLiteral("Наименование"), TExportKind::Text}};
        // A text starting with = puts the formula guard into the written bytes, and CsvText of the
        // same table gives the bytes to expect.
        table.Rows = {{QStringLiteral("=план")}};
        QString reason;
        bool written = false;
        {
            // Root writes anywhere: the folder without write rights stops only another user.
            const bool switched = !failure.isEmpty() && ::geteuid() == 0 && ::seteuid(65534) == 0;
            written = WriteCsv(table, target, &reason);
            if (switched) QVERIFY(::seteuid(0) == 0);
        }
        // Write rights return to the owner before checking, so the temporary folder can be removed
        // at the end.
        QFile::setPermissions(folder.path(), readOnly | QFile::WriteOwner);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QFile file(target);
        if (failure.isEmpty()) {
            QVERIFY2(written, qPrintable(reason));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Success must leave exactly CsvText's bytes at the target, replacing the earlier
            // content.
            QCOMPARE(file.readAll(), CsvText(table));
        } else {
            QVERIFY(!written);
            // A failure must report a reason containing at least one lowercase Cyrillic letter,
            // and an earlier file must keep its old content.
            QVERIFY2(reason.contains(QRegularExpression(QStringLiteral("[а-я]"))), qPrintable(reason));
            if (!earlier.isEmpty()) QVERIFY(file.open(QIODevice::ReadOnly) && file.readAll() == earlier);
        }
    }
};

QTEST_GUILESS_MAIN(TCsvWriterTest)
#include "tst_csv.moc"
