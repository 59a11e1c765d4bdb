/*
 * Runs the reader program over the sample bases under ZARO_TESTDATA/mdb and checks its line
 * stream: a header line and an F line naming the engine, then T, C, R and E lines for each table,
 * and a closing Z line with the table count. Run starts a process with a 60 s limit and collects
 * its exit state and both outputs. ParseStream turns a stream back into TTable records, which the
 * tools comparison matches field by field against mdb-export, converting day counts with
 * LibmdbDateText. Other tests give the reader altered, truncated or non-base files, or call
 * StreamFormat's escaping and number writers directly. Every path comes from FSamples and FTemp,
 * so initTestCase has to pass first.
 */
#include <QtTest>

#include <climits>
#include <cmath>

#include "storage/mdbread/StreamFormat.h"

// The old-base reader program against the public sample bases: what it writes must be what
// mdbtools' own tools print for them, in the line stream the importer reads.
class TestMdbRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void streamMatchesTheTools_data();
    void streamMatchesTheTools();
    void valuesFollowTheStreamRules();
    void jet3TextsFollowTheFilesCodePage();
    void damagedObjectPropertiesAreNotRead();
    void notABaseEndsWithAMessage_data();
    void notABaseEndsWithAMessage();
    void fieldsAreEscaped_data();
    void fieldsAreEscaped();
    void numbersAreWrittenExactly();

private:
    // Resolves a sample name against the folder set in initTestCase.
    QString Sample(const QString& name) const { return FSamples.filePath(name); }
    // Holds the altered copies and the non-base files; it is removed together with the test
    // object.
    QTemporaryDir FTemp;
    QDir FSamples;
};

namespace {

// Code stays -1 and Crashed is true when the process was killed for running too long.
struct TRun {
    int Code = -1;
    bool Crashed = false;
    QByteArray Out;
    QByteArray Err;
};

// Closes the child's input so a program reading it sees end of file at once. Both outputs are read
// only after the process has exited.
TRun Run(const QString& program, const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.closeWriteChannel();
    TRun run;
    // QProcess also returns false here when the program could not start at all, so a missing
    // reader counts as crashed too.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.Crashed = true;
        return run;
    }
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Code = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

TRun RunReader(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    // ZARO_MDBREAD is the reader's path, given as a macro when the tests are built.
    return Run(QStringLiteral(ZARO_MDBREAD), arguments, environment);
}

// Count stays -1 until an E line is seen; Rows hold the fields still escaped.
struct TTable {
    QString Name;
    QStringList Columns;
    QStringList Types;
    QList<QByteArrayList> Rows;
    qint64 Count = -1;
};

// The stream's tables, fields still escaped; an empty list when the stream is not whole.
QList<TTable> ParseStream(const QByteArray& out) {
    QByteArrayList lines = out.split('\n');
    // A whole stream ends in a newline, so split leaves an empty last piece. For example,
    // "ZAROMDB\t1\nF\tJET3\nZ\t0\n" gives four pieces, the last one empty.
    if (lines.size() < 3 || !lines.last().isEmpty() || lines[0] != "ZAROMDB\t1") return {};
    lines.removeLast();
    QList<TTable> tables;
    // Skips the header and the F line; the engine is checked by the caller.
    for (const QByteArray& line : lines.mid(2)) {
        QByteArrayList fields = line.split('\t');
        const QByteArray kind = fields.takeFirst();
        if (kind == "T") {
            tables.append(TTable());
            tables.last().Name = QString::fromUtf8(fields.value(0));
        }
        else if (kind == "C") {
            tables.last().Columns << QString::fromUtf8(fields.value(0));
            tables.last().Types << QString::fromUtf8(fields.value(1));
        } else if (kind == "R") tables.last().Rows << fields;
        else if (kind == "E") tables.last().Count = fields.value(0).toLongLong();
        else if (kind == "Z" && line == lines.last() && fields.value(0).toInt() == tables.size()) return tables;
    }
    // Reached when the stream stops without a valid Z line, for example when the reader failed
    // partway.
    return {};
}

// The text libmdb prints for a day count in the format "%Y-%m-%d %H:%M:%S": the time rounded to
// the second, and a fixed invalid text outside the days it handles.
QByteArray LibmdbDateText(double days) {
    if (days < 0 || days > 1e6) return "1900-01-00 00:00:00";
    const long day = long(days);
    const long seconds = long((days - day) * 86400.0 + 0.5);
    const QDate date = QDate(1899, 12, 30).addDays(day);
    return QString::asprintf("%04d-%02d-%02d %02ld:%02ld:%02ld", date.year(), date.month(), date.day(), seconds / 3600,
                             seconds / 60 % 60, seconds % 60)
        .toLatin1();
}

// Returns an empty string when the tool is not on the search path.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

}  // namespace

void TestMdbRead::initTestCase() {
    QVERIFY(FTemp.isValid());
    FSamples.setPath(qEnvironmentVariable("ZARO_TESTDATA") + QStringLiteral("/mdb"));
    // On failure the message shows the folder that was searched.
    QVERIFY2(FSamples.exists(QStringLiteral("nwind.mdb")), qPrintable(FSamples.path()));
    QVERIFY(FSamples.exists(QStringLiteral("DateTestDatabase.mdb")));
}

void TestMdbRead::streamMatchesTheTools_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("engine");
    // The engine is the text the reader must put on its F line.
    QTest::newRow("Jet 3") << QStringLiteral("nwind.mdb") << QStringLiteral("JET3");
    QTest::newRow("Jet 4") << QStringLiteral("DateTestDatabase.mdb") << QStringLiteral("JET4");
}

void TestMdbRead::streamMatchesTheTools() {
    QFETCH(QString, file);
    QFETCH(QString, engine);
    // Only the comparison needs mdbtools; the other tests run without it.
    if (Tool("mdb-tables").isEmpty() || Tool("mdb-export").isEmpty()) QSKIP("mdbtools is not installed");
    const TRun read = RunReader({Sample(file)});
    QVERIFY2(!read.Crashed && read.Code == 0, read.Err.constData());
    // The stream must open with the version header and then the F line naming the engine.
    const QByteArray head = QByteArray("ZAROMDB\t1\nF\t") + engine.toLatin1() + '\n';
    QVERIFY(read.Out.startsWith(head));
    const QList<TTable> tables = ParseStream(read.Out);
    QVERIFY(!tables.isEmpty());

    // With "-1" mdb-tables writes one name per line; the empty pieces are dropped, and the names
    // must appear in the same order as the stream's tables.
    QStringList expectedNames = QString::fromUtf8(Run(Tool("mdb-tables"), {"-1", Sample(file)}).Out).split('\n');
    expectedNames.removeAll(QString());
    QStringList names;
    for (const TTable& table : tables) names << table.Name;
    QCOMPARE(names, expectedNames);

    bool sawDate = false;
    for (const TTable& table : tables) {
        // Escaped like the stream, so that one line is one row.
        const TRun exported =
            Run(Tool("mdb-export"), {"-H", "-Q", "-d", "\t", "-e", "-0", "\\N", "-b", "strip", "-D", "%Y-%m-%d %H:%M:%S",
                                     "-T", "%Y-%m-%d %H:%M:%S", Sample(file), table.Name});
        QCOMPARE(exported.Code, 0);
        QByteArrayList rows = exported.Out.split('\n');
        // Drops the empty piece after the final newline.
        rows.removeLast();
        QCOMPARE(table.Rows.size(), rows.size());
        // The E line's count must equal the number of R lines.
        QCOMPARE(table.Count, qint64(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QByteArrayList theirs = rows[r].split('\t');
            const QByteArrayList& ours = table.Rows[r];
            QCOMPARE(ours.size(), table.Columns.size());
            QCOMPARE(theirs.size(), table.Columns.size());
            for (int c = 0; c < ours.size(); ++c) {
                const QString& type = table.Types[c];
                const QByteArray where = table.Name.toUtf8() + '.' + table.Columns[c].toUtf8() + " row " +
                                         QByteArray::number(r) + ": " + ours[c] + " / " + theirs[c];
                // The reader always writes binary and OLE columns as NULL, whatever mdb-export
                // prints.
                if (type == QLatin1String("ole") || type == QLatin1String("binary")) {
                    QVERIFY2(ours[c] == "\\N", where.constData());
                } else if (ours[c] == "\\N" || type == QLatin1String("text") || type == QLatin1String("memo")) {
                    QVERIFY2(ours[c] == theirs[c], where.constData());
                } else if (type == QLatin1String("datetime")) {
                    sawDate = true;
                    // The stream holds the raw day count, so it is converted before comparing.
                    QVERIFY2(LibmdbDateText(ours[c].toDouble()) == theirs[c], where.constData());
                } else if (type == QLatin1String("float")) {
                    // mdbtools prints single precision with eight digits, the stream the value itself.
                    QVERIFY2(QString::asprintf("%.8g", float(ours[c].toDouble())).toLatin1() == theirs[c],
                             where.constData());
                } else {
                    // Integers, money and booleans must print the same text on both sides.
                    QVERIFY2(ours[c] == theirs[c], where.constData());
                }
            }
        }
    }
    // Makes sure the date branch ran at least once for each sample.
    QVERIFY(sawDate);

    // The list form is the same stream without its rows, the counts taken from the definitions.
    const TRun list = RunReader({QStringLiteral("--list"), Sample(file)});
    QCOMPARE(list.Code, 0);
    QByteArrayList withoutRows = read.Out.split('\n');
    // The empty last piece remains, so joining restores the final newline; the E counts must
    // therefore agree with the full read.
    withoutRows.removeIf([](const QByteArray& line) { return line.startsWith("R\t"); });
    QCOMPARE(list.Out, withoutRows.join('\n'));
}

void TestMdbRead::valuesFollowTheStreamRules() {
    const QList<TTable> nwind = ParseStream(RunReader({Sample(QStringLiteral("nwind.mdb"))}).Out);
    // Returns an empty TTable when no table has that name; column then gives an empty list.
    auto table = [&](const char* name) {
        for (const TTable& t : nwind)
            if (t.Name == QLatin1String(name)) return t;
        return TTable{};
    };
    auto column = [](const TTable& t, const char* name) {
        QByteArrayList values;
        const int index = t.Columns.indexOf(QLatin1String(name));
        // A missing column has index -1, so every row yields "?" and the comparisons below fail
        // visibly.
        for (const QByteArrayList& row : t.Rows) values << row.value(index, "?");
        return values;
    };
    const QByteArrayList discontinued = column(table("Products"), "Discontinued");
    QCOMPARE(discontinued.size(), 77);
    // Booleans are written only as "1" or "0".
    QCOMPARE(discontinued.count("1") + discontinued.count("0"), 77);
    QVERIFY(discontinued.contains("1") && discontinued.contains("0"));
    QVERIFY(column(table("Orders"), "ShipRegion").contains("\\N"));
    // CR LF inside a text is written as the two escapes, so the row stays on one line.
    QCOMPARE(column(table("Employees"), "Address").value(0), QByteArray("507 - 20th Ave. E.\\r\\nApt. 2A"));
    // Dates are written as the day count, not as text.
    QCOMPARE(column(table("Employees"), "BirthDate").value(0), QByteArray("17875"));  // 8 December 1948

    // A text holding a backslash before "r" keeps it as text; the first row's day is 2 December 2021.
    const QList<TTable> dates = ParseStream(RunReader({Sample(QStringLiteral("DateTestDatabase.mdb"))}).Out);
    QCOMPARE(dates.size(), 1);
    QCOMPARE(dates[0].Rows.size(), 6);
    // The backslashes are doubled, so the text is not read back as control characters.
    QCOMPARE(dates[0].Rows[4].value(4), QByteArray("Escaped new line \\\\r\\\\n in field"));
    QCOMPARE(dates[0].Rows[0].value(1), QByteArray("44532"));
}

void TestMdbRead::jet3TextsFollowTheFilesCodePage() {
    // A copy of the Jet 3 sample that says its texts are in code page 1251 instead of 1252. Page 0
    // is RC4-encrypted from byte 0x18 on; flipping bits of the encrypted code page at 0x3C flips
    // the same bits of the plain one, and 1252 ^ 1251 is 7.
    QFile sample(Sample(QStringLiteral("nwind.mdb")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    bytes[0x3c] = char(bytes[0x3c] ^ 0x07);
    const QString copy = FTemp.filePath(QStringLiteral("cyrillic.mdb"));
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();

    // The conversion libmdb would take from the environment is not used.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables are set to conversions that would change the output if the reader used them.
    environment.insert(QStringLiteral("MDB_JET3_CHARSET"), QStringLiteral("CP1252"));
    environment.insert(QStringLiteral("MDBICONV"), QStringLiteral("KOI8-R"));
    const TRun read = RunReader({copy}, environment);
    QCOMPARE(read.Code, 0);
    // The byte that code page 1252 reads as "ä" is read as "д" under 1251, so this shows the
    // file's own code page was applied.
    QVERIFY(read.Out.contains(QStringLiteral("\nT\tUmsдtze\n").toUtf8()));
    QVERIFY(read.Out.contains(QStringLiteral("\tMиre Paillarde\t").toUtf8()));

    QVERIFY(out.open(QIODevice::ReadOnly));
    // The reader opened the copy without changing it.
    QCOMPARE(out.readAll(), bytes);  // read, never written
}

void TestMdbRead::damagedObjectPropertiesAreNotRead() {
    // One byte of the Jet 4 sample's property blobs changed: libmdb's own catalog reading, which
    // parses those blobs, then loops for minutes. The tables are still all there.
    QFile sample(Sample(QStringLiteral("DateTestDatabase.mdb")));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    bytes[151037] = char(0xda);
    const QString copy = FTemp.filePath(QStringLiteral("properties.mdb"));
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    const TRun read = RunReader({copy});
    // A reader still looping after Run's 60 s limit would be killed and reported as crashed.
    QVERIFY(!read.Crashed);
    QCOMPARE(read.Code, 0);
    // Output identical to the undamaged sample's shows the property blobs play no part in the
    // stream.
    QCOMPARE(read.Out, RunReader({sample.fileName()}).Out);
}

void TestMdbRead::notABaseEndsWithAMessage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    QFile sample(qEnvironmentVariable("ZARO_TESTDATA") + QStringLiteral("/mdb/nwind.mdb"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    // A file that is not a base must end with code 2; a truncated real base must end with code 3.
    QTest::newRow("text") << QByteArray("Standard Jet DB, honestly\n") << 2;
    QTest::newRow("empty") << QByteArray() << 2;
    // "-" marks a row where no file is written, so the path does not exist.
    QTest::newRow("missing") << QByteArray("-") << 2;
    QTest::newRow("cut off") << sample.read(100000) << 3;
}

void TestMdbRead::notABaseEndsWithAMessage() {
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    // The data tag names the file, so each row gets its own path.
    const QString path = FTemp.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".mdb"));
    if (content != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TRun read = RunReader({path});
    QVERIFY(!read.Crashed);
    QCOMPARE(read.Code, code);
    // Every failure must put a message with this prefix on the error output.
    QVERIFY(QString::fromUtf8(read.Err).contains(QStringLiteral("zaro-mdbread: ")));
    // With no Z line, any partial output is rejected by ParseStream.
    QVERIFY(!read.Out.contains("\nZ\t"));
}

void TestMdbRead::fieldsAreEscaped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    // Each field begins with its tab separator, and UTF-8 text passes through unchanged.
    QTest::newRow("plain") << QByteArray("Работа 1") << QByteArray("\tРабота 1");
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("\ta\\tb");
    QTest::newRow("lines") << QByteArray("a\r\nb") << QByteArray("\ta\\r\\nb");
    // Doubling the backslash keeps a text "\N" distinct from the NULL marker.
    QTest::newRow("backslash") << QByteArray("C:\\N") << QByteArray("\tC:\\\\N");
    QTest::newRow("like NULL") << QByteArray("\\N") << QByteArray("\t\\\\N");
    // Other control bytes become \x with two uppercase hex digits.
    QTest::newRow("controls") << QByteArray("\x01 \x1f \x7f") << QByteArray("\t\\x01 \\x1F \\x7F");
    QTest::newRow("empty") << QByteArray() << QByteArray("\t");
}

void TestMdbRead::fieldsAreEscaped() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    std::string line;
    // AppendText adds the separating tab and then the escaped text to the end of line.
    StreamFormat::AppendText(line, std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(QByteArray::fromStdString(line), field);
}

void TestMdbRead::numbersAreWrittenExactly() {
    std::string line;
    // Money is an integer count of ten-thousandths: -123456 becomes "-12.3456" and 5 becomes
    // "0.0005", and LLONG_MIN must come out exact.
    StreamFormat::AppendMoney(line, -123456);
    StreamFormat::AppendMoney(line, 5);
    StreamFormat::AppendMoney(line, LLONG_MIN);
    StreamFormat::AppendInteger(line, -32768);
    // Only a round trip is required for this value, not a particular text.
    StreamFormat::AppendReal(line, 46366.0 + 870.0 / 1440.0);  // 10 December 2026, 14:30
    // The float widened to double is written with the digits that give back its exact value.
    StreamFormat::AppendReal(line, double(0.15f));
    // NaN and infinity are both written as NULL.
    StreamFormat::AppendReal(line, std::nan(""));
    StreamFormat::AppendReal(line, 1e300 * 1e300);
    // mid(1) drops the leading tab of the first field.
    const QByteArrayList fields = QByteArray::fromStdString(line).mid(1).split('\t');
    QCOMPARE(fields.mid(0, 4), QByteArrayList({"-12.3456", "0.0005", "-922337203685477.5808", "-32768"}));
    QCOMPARE(fields[4].toDouble(), 46366.0 + 870.0 / 1440.0);
    QCOMPARE(fields[5], QByteArray("0.15000000596046448"));
    QCOMPARE(fields.mid(6), QByteArrayList({"\\N", "\\N"}));

    // Before 30 December 1899 Jet counts the days back but the time of day forward.
    QCOMPARE(StreamFormat::LinearDays(-1.25), -0.75);
    QCOMPARE(StreamFormat::LinearDays(-0.5), 0.5);
    QCOMPARE(StreamFormat::LinearDays(2.25), 2.25);
}

QTEST_GUILESS_MAIN(TestMdbRead)
#include "tst_mdbread.moc"
