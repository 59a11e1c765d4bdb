/*
 * Runs two copies of this executable against one base file at once, then checks the Config table
 * through its own connection: each key keeps a single row, the stored value is one a writer set,
 * and a settings save keeps a value changed elsewhere. main either runs the test class or, given
 * --worker, hands the remaining arguments to RunWorker, so each test starts workers in a chosen
 * mode and waits for them before reading. RowsOf counts a key's rows, and Changes reads SQLite's
 * change counter so a test can prove that repeated calls wrote nothing.
 */
#include <QtTest>

#include <memory>

#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/DayCount.h"
#include "support/SecondProgram.h"
#include "support/TestHome.h"

// Two programs writing the base's Config values at once: every key keeps one row holding a value
// one of them wrote, a value changed by one program survives the other's settings save, and neither
// is refused as busy. The program runs itself a second time as the other program (see RunWorker).
class TestConfigTwoPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesWrittenAtOnceLand_data();
    void valuesWrittenAtOnceLand();
    void newKeysWrittenAtOnceStoredOnce();
    void keyStoredMeanwhileIsNotDuplicated_data();
    void keyStoredMeanwhileIsNotDuplicated();
    void settingsSaveKeepsValuesChangedElsewhere();
    void settingsSavedAtOnceKeepEachOther();
    void unchangedValuesAreNotWritten();
};

namespace {

// Each worker's count of writes or new keys; it fixes the expected key total and the last values,
// such as 1000 + 200 = 1200.
constexpr int kWrites = 200;

// A result of 1 means the key was neither lost nor stored twice.
int RowsOf(TdmMain& data, const QString& key) {
    return data.SelectValue(QStringLiteral("select count(*) from Config where codestring=?"), {key}).toInt();
}

// total_changes() counts rows changed on this connection since it opened, so two equal readings
// mean the calls between them wrote no row.
int Changes(TdmMain& data) { return data.SelectValue(QStringLiteral("select total_changes()")).toInt(); }

// --- The second program

// <mode> <base> [arguments]:
//   number KEY FROM N     sets KEY to FROM+1 … FROM+N, one write each;
//   new-keys PREFIX N     sets PREFIX1 … PREFIXN, keys not stored before;
//   hold KEY VALUE MS     sets KEY in a write transaction held for MS ms;
//   settings days|once N  N saves of the settings, changing the days before events or the once-a-day flag.
int RunWorker(const QStringList& arguments) {
    // The worker builds its own home and connection and works on the base named by arguments[1].
    TTestHome home;
    TdmMain& data = home.Data(false);
    // A missing base path or a failed open ends the worker through WorkerFailed.
    if (arguments.size() < 2 || !data.OpenDatabaseFile(arguments[1])) return WorkerFailed(home, QStringLiteral("open"));
    const QString mode = arguments[0];
    try {
        if (mode == QLatin1String("number")) {
            // Arguments after the mode are positional: key at 2, start at 3, count at 4; with FROM
            // 1000 and N 200 the key ends at 1200 after 200 separate SetConfigNumber calls.
            for (int i = 1; i <= arguments[4].toInt(); ++i)
                data.SetConfigNumber(arguments[2], arguments[3].toInt() + i);
        } else if (mode == QLatin1String("new-keys")) {
            // Both workers in newKeysWrittenAtOnceStoredOnce pass the same prefix, so each keyN is
            // created by both with the value N.
            for (int i = 1; i <= arguments[3].toInt(); ++i) data.SetConfigNumber(arguments[2] + QString::number(i), i);
        } else if (mode == QLatin1String("hold")) {
            // The transaction stays open across the print and the sleep, so the parent's write to
            // the same key meets a held write lock.
            data.BeginTrans();
            data.SetConfigNumber(arguments[2], arguments[3].toDouble());
            // The parent blocks on this line with waitForReadyRead, so its own write starts while
            // the lock is held; endl flushes it out.
            QTextStream(stdout) << "locked" << Qt::endl;
            // Hold length in ms; keyStoredMeanwhileIsNotDuplicated passes 300.
            QThread::msleep(arguments[4].toULong());
            data.CommitTrans();
        } else if (mode == QLatin1String("settings")) {
            TZAROSettings& settings = data.Settings();
            // Each pass changes one field and saves; with N 199 the days end at 199 % 20 + 1 = 20
            // and the flag, 199 being odd, ends set.
            for (int i = 1; i <= arguments[3].toInt(); ++i) {
                if (arguments[2] == QLatin1String("days"))
                    settings.DaysBefor = i % 20 + 1;
                else
                    settings.EventOnlyOnce = i % 2 != 0;
                settings.SaveConfig();
            }
        } else {
            // An unknown mode counts as a failed worker.
            return WorkerFailed(home, QStringLiteral("unknown mode ") + mode);
        }
    } catch (const EDatabaseError& error) {
        // A database error ends the worker through WorkerFailed with the error's message.
        return WorkerFailed(home, error.Message());
    }
    // Zero is returned only after every write of the mode went through.
    return 0;
}

}  // namespace

void TestConfigTwoPrograms::valuesWrittenAtOnceLand_data() {
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("secondKey");
    // One row writes two different keys, the other makes both workers write the same key.
    QTest::newRow("different keys") << "first" << "second";
    QTest::newRow("same key") << "shared" << "shared";
}

void TestConfigTwoPrograms::valuesWrittenAtOnceLand() {
    QFETCH(QString, firstKey);
    QFETCH(QString, secondKey);
    TTestHome home;
    TdmMain& data = home.Data();
    const QString writes = QString::number(kWrites);
    // The ranges start at 1000 and 2000, so the stored value shows which worker wrote last.
    auto first = StartWorker({QStringLiteral("number"), BasePath(home), firstKey, "1000", writes});
    auto second = StartWorker({QStringLiteral("number"), BasePath(home), secondKey, "2000", writes});
    // Both workers finish before any count is read, so every committed write is seen.
    QVERIFY(Finished(*first));
    QVERIFY(Finished(*second));
    QCOMPARE(RowsOf(data, firstKey), 1);
    QCOMPARE(RowsOf(data, secondKey), 1);
    // 1000 + 200 = 1200 and 2000 + 200 = 2200.
    const double firstLast = 1000 + kWrites, secondLast = 2000 + kWrites;
    if (firstKey != secondKey) {
        QCOMPARE(data.GetConfigNumber(firstKey), firstLast);
        QCOMPARE(data.GetConfigNumber(secondKey), secondLast);
    } else {
        // The program that wrote last holds the key.
        const double stored = data.GetConfigNumber(firstKey);
        // With one shared key the order of the final writes is not fixed, so either last value
        // passes; the message shows the stored number.
        QVERIFY2(stored == firstLast || stored == secondLast, qPrintable(QString::number(stored)));
    }
}

void TestConfigTwoPrograms::newKeysWrittenAtOnceStoredOnce() {
    TTestHome home;
    TdmMain& data = home.Data();
    const QString writes = QString::number(kWrites);
    // Both workers insert key1 … key200, so every key is created twice at once.
    auto first = StartWorker({QStringLiteral("new-keys"), BasePath(home), "key", writes});
    auto second = StartWorker({QStringLiteral("new-keys"), BasePath(home), "key", writes});
    QVERIFY(Finished(*first));
    QVERIFY(Finished(*second));
    auto rows = data.OpenSQL(QStringLiteral("select count(*), count(distinct codestring) from Config "
                                            "where codestring like 'key%'"));
    // 200 rows with 200 distinct names: no key lost and none duplicated.
    QCOMPARE(rows->Value(0).toInt(), kWrites);
    QCOMPARE(rows->Value(1).toInt(), kWrites);
}

void TestConfigTwoPrograms::keyStoredMeanwhileIsNotDuplicated_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected");
    const double day = EncodeDate(2026, 12, 10);
    // A value set here after the other program's wins; a check date never moves back.
    QTest::newRow("value") << "shared" << 2.0;
    QTest::newRow("check date") << "chekupdatedate" << day + 5;
}

void TestConfigTwoPrograms::keyStoredMeanwhileIsNotDuplicated() {
    QFETCH(QString, key);
    QFETCH(double, expected);
    TTestHome home;
    TdmMain& data = home.Data();
    const double day = EncodeDate(2026, 12, 10);
    const bool checkDate = key == QLatin1String("chekupdatedate");
    // The worker writes this under its lock: a check date five days after the parent's, or 1
    // against the parent's 2.
    const QString held = QString::number(checkDate ? day + 5 : 1.0);
    auto holder = StartWorker({QStringLiteral("hold"), BasePath(home), key, held, "300"});
    // Waits up to 30 s for the worker's locked line, so the write below runs while the worker's
    // transaction is open.
    QVERIFY(holder->waitForReadyRead(30000));
    // The parent's write has to wait the lock out instead of failing or inserting a second row.
    if (checkDate)
        data.SetCheckUpdateDate(day);
    else
        data.SetConfigNumber(key, 2);
    QVERIFY(Finished(*holder));
    QCOMPARE(RowsOf(data, key), 1);
    // A plain value takes the parent's 2 written after the worker's 1; a check date stays at day +
    // 5 although the parent wrote day afterwards.
    QCOMPARE(data.GetConfigNumber(key), expected);
    // No error reached the prompt, so the wait on the lock was not reported as busy.
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestConfigTwoPrograms::settingsSaveKeepsValuesChangedElsewhere() {
    TTestHome home;
    TdmMain& data = home.Data();
    TZAROSettings& mine = data.Settings();
    mine.DaysBefor = 3;
    mine.SaveConfig();
    // The other program read the same values; it changes the days, this one the once-a-day flag.
    TZAROSettings other;
    // A second settings object on the same connection loads the values just saved, as the other
    // program would.
    other.SetConfigDataSet(&data);
    other.LoadConfig();
    other.DaysBefor = 7;
    other.SaveConfig();
    mine.EventOnlyOnce = true;
    // This save must write only the flag it changed, leaving the other's 7 in place.
    mine.SaveConfig();
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sedb")), 7.0);
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo")), 1.0);
    // Set back here, the days are written again.
    mine.DaysBefor = 7;
    // 7 equals the stored value, then 3 differs from it, so the second save writes 3 over the
    // other's 7.
    mine.SaveConfig();
    mine.DaysBefor = 3;
    mine.SaveConfig();
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sedb")), 3.0);
    QCOMPARE(RowsOf(data, QStringLiteral("sedb")), 1);
}

void TestConfigTwoPrograms::settingsSavedAtOnceKeepEachOther() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().SaveConfig();
    const int saves = 199;
    auto days = StartWorker({QStringLiteral("settings"), BasePath(home), "days", QString::number(saves)});
    auto once = StartWorker({QStringLiteral("settings"), BasePath(home), "once", QString::number(saves)});
    QVERIFY(Finished(*days));
    QVERIFY(Finished(*once));
    // 199 % 20 + 1 = 20 from the days worker, and a set flag from the other since 199 is odd: each
    // keeps its own last value despite the other's saves.
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sedb")), double(saves % 20 + 1));
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo")), 1.0);
    for (const char* key : {"seoo", "sey", "sedb"}) QCOMPARE(RowsOf(data, QLatin1String(key)), 1);
}

void TestConfigTwoPrograms::unchangedValuesAreNotWritten() {
    TTestHome home;
    TdmMain& data = home.Data();
    // The first round stores each value once, so the second round, writing the same values, has
    // nothing to change.
    data.SetConfigNumber(QStringLiteral("number"), 5);
    data.SetBaseVersion(data.GetBaseVersion());
    data.SetCheckUpdateDate(EncodeDate(2026, 12, 10));
    data.Settings().SaveConfig();
    const int before = Changes(data);
    data.SetConfigNumber(QStringLiteral("number"), 5);
    data.SetBaseVersion(data.GetBaseVersion());
    data.SetCheckUpdateDate(EncodeDate(2026, 12, 10));
    data.Settings().SaveConfig();
    QCOMPARE(Changes(data), before);
    data.Settings().DaysBefor += 1;
    data.Settings().SaveConfig();
    // One changed field makes exactly one row change, so a save writes only values that differ.
    QCOMPARE(Changes(data), before + 1);
    // No transaction is left open after the saves.
    QVERIFY(!data.InTransaction());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Given --worker, the executable skips the tests and runs as the second program on the
    // arguments after the flag.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestConfigTwoPrograms test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configtwoprograms.moc"
