/*
 * Builds one demo base by running the program once, then gives each kind of damage its own program
 * folder holding a copy of that base. The damage is a dropped schema table, a zeroed page, a
 * truncated file, or a read-only folder under either journal mode. commandsEndCleanly runs several
 * commands against each copy as separate processes through RunZaro, optionally as another user.
 * dataModuleReportsDamage opens the copies with the window's data module in this process. MakeCase
 * depends on FDemoBase, which initTestCase sets first.
 */
#include <unistd.h>

#include <QtTest>

#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/Schema.h"
#include "support/ScriptedPrompt.h"

// A damaged or unwritable base never crashes a command: it ends with 0 or with 1 and a Russian
// message, whatever table is missing or page is lost.
class TestDamagedBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void commandsEndCleanly_data();
    void commandsEndCleanly();
    void dataModuleReportsDamage_data();
    void dataModuleReportsDamage();

private:
    QString MakeCase(const QString& damage);

    // Temporary root holding the demo folder and every case folder, removed when the test object
    // is destroyed.
    QTemporaryDir FRoot;
    QString FDemoBase;
    // Counts the cases made so far, so each gets a fresh folder: case1, case2 and so on.
    int FCases = 0;
};

// Collects the table name from every schema statement that begins "create table". Other statements
// are skipped, and the schema's order is kept.
static QStringList SchemaTables() {
    QStringList tables;
    const QRegularExpression create(QStringLiteral("^create table (\\w+)"));
    for (const QString& statement : SchemaStatements()) {
        const QRegularExpressionMatch match = create.match(statement);
        if (match.hasMatch()) tables << match.captured(1);
    }
    return tables;
}

struct TRun {
    // Stays -1 when the process had to be killed after timing out.
    int Code = -1;
    bool Crashed = false;
    QString Error;
};

static TRun RunZaro(const QString& home, const QStringList& arguments, bool asOtherUser = false) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Config and HOME point into the case folder, and ZARO_HOME is removed, so only --home chooses
    // the program folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("ZARO_HOME"));
    process.setProcessEnvironment(environment);
    QStringList all{QStringLiteral("--home"), home};
    all += arguments;
    // Root writes anywhere: a folder without write rights only means something to another user.
    if (asOtherUser && ::geteuid() == 0) {
        all.prepend(QStringLiteral(ZARO_BINARY));
        // When root, setpriv runs the binary as nobody:nogroup with its supplementary groups
        // dropped; otherwise asOtherUser has no effect.
        all = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                          QStringLiteral("--clear-groups"), QStringLiteral("--")} + all;
        process.start(QStringLiteral("setpriv"), all);
    } else {
        process.start(QStringLiteral(ZARO_BINARY), all);
    }
    // Closing stdin makes any question the program asks read end-of-file instead of waiting for an
    // answer.
    process.closeWriteChannel();
    TRun run;
    // A run still going after 60 seconds is killed and counted as a crash.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.Crashed = true;
        return run;
    }
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Code = process.exitCode();
    run.Error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestDamagedBase::initTestCase() {
    QVERIFY(FRoot.isValid());
    const QString home = FRoot.filePath(QStringLiteral("demo"));
    QDir().mkpath(home);
    const TRun created = RunZaro(home, {QStringLiteral("base"), QStringLiteral("create"), QStringLiteral("--demo")});
    QVERIFY2(created.Code == 0 && !created.Crashed, qPrintable(created.Error));
    FDemoBase = home + QStringLiteral("/data/qel.zaro");
    QVERIFY(QFile::exists(FDemoBase));
    // No -wal file is left beside the base, so copying the main file alone carries the whole base.
    QVERIFY(!QFile::exists(FDemoBase + QStringLiteral("-wal")));
}

// A program folder with a copy of the demo base, damaged as named.
QString TestDamagedBase::MakeCase(const QString& damage) {
    const QString home = FRoot.filePath(QStringLiteral("case%1").arg(++FCases));
    QDir().mkpath(home + QStringLiteral("/data"));
    const QString base = home + QStringLiteral("/data/qel.zaro");
    // An empty return makes the calling test fail at its QVERIFY.
    if (!QFile::copy(FDemoBase, base)) return {};
    // Others may read the copy, which the run as another user needs.
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    QFile file(base);
    const qint64 size = file.size();
    // Dropping a table and changing the journal mode both go through an SQL connection. The
    // scripted prompt keeps that connection from asking anything.
    if (damage.startsWith(QLatin1String("drop ")) || damage == QLatin1String("read-only folder, rollback journal")) {
        TFormBaseData raw;
        TScriptedPrompt quiet;
        raw.SetPrompt(&quiet);
        if (!raw.OpenDatabaseFile(base)) return {};
        // "drop Job" becomes "drop table Job".
        if (damage.startsWith(QLatin1String("drop "))) raw.ExecSQL(QStringLiteral("drop table ") + damage.mid(5));
        else raw.ExecSQL(QStringLiteral("pragma journal_mode=delete"));
        raw.CloseConnection();
    } else if (damage == QLatin1String("zeroed page")) {
        // Uses 4096-byte pages. A 40960-byte file has 10 pages, so the page at 20480 is zeroed.
        const qint64 pages = size / 4096;
        if (!file.open(QIODevice::ReadWrite) || !file.seek(pages / 2 * 4096)) return {};
        file.write(QByteArray(4096, '\0'));
        file.close();
    } else if (damage == QLatin1String("truncated file")) {
        // Keeps only the first half of the file.
        if (!file.resize(size / 2)) return {};
    }
    // Covers both read-only rows. The root stays traversable and the case goes to nobody when run
    // as root. The base and its data folder lose write rights, so no journal or log can be created
    // beside the base.
    if (damage.startsWith(QLatin1String("read-only folder"))) {
        // Everything belongs to the other user, who may read the base but write nothing beside it.
        QFile::setPermissions(FRoot.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        if (::geteuid() == 0 &&
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), home}) != 0)
            return {};
        QFile::setPermissions(base, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
        QFile::setPermissions(home + QStringLiteral("/data"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                                  QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    }
    return home;
}

static void AddDamages() {
    QTest::addColumn<QString>("damage");
    for (const QString& table : SchemaTables())
        QTest::newRow(qPrintable(QStringLiteral("no table ") + table)) << QStringLiteral("drop ") + table;
    QTest::newRow("zeroed page") << "zeroed page";
    QTest::newRow("truncated file") << "truncated file";
    // The plain value leaves the copy's journal mode as it was created; the last row switches it
    // to a rollback journal first.
    QTest::newRow("read-only folder, write-ahead log") << "read-only folder";
    QTest::newRow("read-only folder, rollback journal") << "read-only folder, rollback journal";
}

void TestDamagedBase::commandsEndCleanly_data() { AddDamages(); }

void TestDamagedBase::commandsEndCleanly() {
    QFETCH(QString, damage);
    const QString home = MakeCase(damage);
    QVERIFY(!home.isEmpty());
    const bool otherUser = damage.startsWith(QLatin1String("read-only"));
    const QList<QStringList> commands{
        {QStringLiteral("day")},
        {QStringLiteral("jobs"), QStringLiteral("--from"), QStringLiteral("2020-01-01"), QStringLiteral("--to"),
         QStringLiteral("2030-12-31")},
        {QStringLiteral("tasks")},
        {QStringLiteral("job"), QStringLiteral("add"), QStringLiteral("--title"), QStringLiteral("Проверка"),
         QStringLiteral("--date"), QStringLiteral("2026-01-05")},
    };
    // Ё and ё lie outside the А-я range and so are listed separately.
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    for (const QStringList& command : commands) {
        const TRun run = RunZaro(home, command, otherUser);
        const QByteArray what = (command.join(' ') + QStringLiteral(": exit %1, ").arg(run.Code) + run.Error).toUtf8();
        QVERIFY2(!run.Crashed && (run.Code == 0 || run.Code == 1), what.constData());
        // A base that cannot be written is still shown, with a notice that nothing will be saved.
        if (damage == QLatin1String("read-only folder, rollback journal") && command.first() == QLatin1String("tasks")) {
            QVERIFY2(run.Code == 0, what.constData());
            QVERIFY2(run.Error.contains(QStringLiteral("База открыта только для чтения")), what.constData());
        }
        // In the write-ahead-log case, every command must mention WAL on stderr.
        if (damage == QLatin1String("read-only folder")) QVERIFY2(run.Error.contains(QStringLiteral("WAL")), what.constData());
        // A failure must carry a Cyrillic message, not the raw "no such table" text.
        if (run.Code == 1) {
            QVERIFY2(run.Error.contains(cyrillic), what.constData());
            QVERIFY2(!run.Error.contains(QLatin1String("no such table")), what.constData());
        }
    }
}

// Only the dropped-table, zeroed-page and truncated cases; the permission rows are not run here.
void TestDamagedBase::dataModuleReportsDamage_data() {
    QTest::addColumn<QString>("damage");
    for (const QString& table : SchemaTables())
        QTest::newRow(qPrintable(QStringLiteral("no table ") + table)) << QStringLiteral("drop ") + table;
    QTest::newRow("zeroed page") << "zeroed page";
    QTest::newRow("truncated file") << "truncated file";
}

// The window's data module: a base it cannot use is reported through the prompt, and a reading that
// fails gives an error the window can show, not a crash.
void TestDamagedBase::dataModuleReportsDamage() {
    QFETCH(QString, damage);
    const QString home = MakeCase(damage);
    QVERIFY(!home.isEmpty());
    TScriptedPrompt prompt;
    TdmMain data;
    data.SetPrompt(&prompt);
    bool opened = false;
    // Any standard exception from opening fails the test with its text.
    try {
        opened = data.OpenDatabaseFile(home + QStringLiteral("/data/qel.zaro"));
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
    // A refused open must report exactly one error through the prompt, with the open-file prefix.
    if (!opened) {
        QCOMPARE(prompt.Errors.size(), 1);
        QVERIFY2(prompt.Errors[0].startsWith(QStringLiteral("Ошибка при открытии файла: ")), qPrintable(prompt.Errors[0]));
        return;
    }
    // Every table is read in turn. A read may succeed or throw EDatabaseError, but the message
    // must be translated and must not be the raw missing-table text.
    for (const QString& table : SchemaTables()) {
        try {
            data.OpenSQL(QStringLiteral("select * from ") + table);
        } catch (const EDatabaseError& error) {
            QVERIFY2(!error.Message().contains(QLatin1String("no such table")), qPrintable(error.Message()));
            QVERIFY2(error.Message().contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(error.Message()));
        }
    }
}

// Creates a QCoreApplication without a GUI and runs the test object. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDamagedBase)
#include "tst_damagedbase.moc"
