/*
 * Tests TBaseBackup, which writes copies of the base named after the moment given to it into a
 * backups folder. Each test also lists, checks, prunes and restores those copies. Each test starts
 * from a fresh TTestHome base and writes jobs through TdmMain. It then calls Take, Copies, Prune,
 * Verify or Restore and checks the files on disk and the rows seen through the connection that
 * stays open. The same executable also serves as a second process: main sends "--worker" runs to
 * RunWorker. One test starts it to write jobs during copying, and another runs it to take a copy
 * onto a tiny mounted disk. The year-long pruning test sets TClock for each step and resets it
 * once the loop ends.
 */
#include <QtTest>

#include <sqlite3.h>

#include <QCryptographicHash>

#include "model/DmMain.h"
#include "storage/BaseBackup.h"
#include "storage/Clock.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/SecondProgram.h"
#include "support/SmallDisk.h"
#include "support/TestHome.h"

// The automatic copies of a base: whole and checked, kept by the rule, never harming the base,
// and put back into a base that a window holds open.
class TestBaseBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCopyHoldsTheBaseAsItWas();
    void keepingRuleOverASimulatedYear();
    void keepingCounts_data();
    void keepingCounts();
    void copyTakenWhileAnotherProgramWritesIsWhole();
    void damagedBaseGivesNoCopyAndKeepsTheOlderOnes();
    void fullDiskLeavesTheBaseAndNoPartialFile();
    void fullDiskIsSkippedWhereNoNamespaceCanBeMade();
    void restoreReachesAnOpenBaseAndKeepsTheCurrentOne();
    void restoreRefusesADamagedCopy();
    void commandLineTakesListsAndRestores();
};

namespace {

// Inserts count Job rows, one InsertRow call each, titled title followed by the row's index and
// all dated 1 December 2026. Returns the key of the last row, or 0 when count is 0 or less.
int AddJobs(TdmMain& data, int count, const QString& title = QStringLiteral("Дело")) {
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = InsertRow(data, QStringLiteral("Job"),
                         QVariantMap{{QStringLiteral("PlanJob"), QVariant(title + QString::number(i))},
                                     {QStringLiteral("JobDate"), QVariant(EncodeDate(2026, 12, 1))}});
    return last;
}

// Counted through the caller's own connection, so after a restore it shows what that open
// connection sees.
int JobCount(TdmMain& data) { return data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(); }

// SHA-256 of the whole file, used to prove a file is unchanged byte for byte. A file that cannot
// be opened gives an empty array, so two unreadable paths compare equal.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Hidden files are listed too, so a journal or temporary file left beside a copy is caught. Names
// come sorted, so the result can be compared with a fixed list.
QStringList FolderFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A local date-time on the hour, noon by default; tests pass it to Take and Restore as the moment
// a copy is stamped with.
QDateTime At(int year, int month, int day, int hour = 12) { return QDateTime(QDate(year, month, day), QTime(hour, 0)); }

// Spoils the Job table's top page, as a failing disk or a sync tool would.
bool SpoilJobs(const QString& path) {
    // Job's root page number is read from the schema over a read-only connection. That connection
    // is closed before the file is reopened for raw writing.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name='Job'", -1, &statement, nullptr);
    // 0 when the schema has no Job table; the check below then refuses to write.
    const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QFile file(path);
    // Page 1 is never written, and a missing table or a file that will not open reports failure
    // without touching anything.
    if (page < 2 || !file.open(QIODevice::ReadWrite)) return false;
    // Pages count from 1 and the offset takes each page as 4096 bytes, so a root page of 3 puts
    // the write at 2 * 4096 + 16 = 8208.
    file.seek(qint64(page - 1) * 4096 + 16);
    // True only when all 2000 bytes went in; a short write counts as failure.
    return file.write(QByteArray(2000, '\x5a')) == 2000;
}

// <mode> <base> ...: "add-jobs N" adds N jobs one write each; "disk-full FOLDER" takes a copy into
// FOLDER (a disk too small for it) and checks that it failed cleanly.
int RunWorker(const QStringList& arguments) {
    // The worker builds a TTestHome of its own; only the base path and the folder come from its
    // arguments.
    TTestHome home;
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("add-jobs")) {
        // The worker opens the parent's base file by path, so both processes write to the same
        // base.
        TdmMain& data = home.Data(false);
        if (!data.OpenDatabaseFile(arguments.value(1))) return WorkerFailed(home, QStringLiteral("open"));
        // Titled apart from the parent's jobs. The parent passes 2000 and expects 200 + 2000 =
        // 2200 jobs once both are done.
        AddJobs(data, arguments.value(2).toInt(), QStringLiteral("Второе "));
        return 0;
    }
    if (mode == QLatin1String("disk-full")) {
        const QString base = arguments.value(1);
        const QByteArray before = FileHash(base);
        QString error;
        // A copy stamped 1 December 2026 aimed at the folder on the small disk; the chain below
        // reports only the first check that fails.
        const QString copy = TBaseBackup(base, arguments.value(2)).Take(At(2026, 12, 1), error);
        QTextStream err(stderr);
        // Each failed check prints one line to stderr and exits 1. Only no copy, the full-disk
        // message, an empty folder and an unchanged base hash together give 0.
        if (!copy.isEmpty()) err << "a copy was made on a full disk\n";
        else if (!error.contains(QStringLiteral("Диск переполнен"))) err << "not told of the full disk: " << error << '\n';
        else if (!FolderFiles(arguments.value(2)).isEmpty()) err << "left behind: " << FolderFiles(arguments.value(2)).join(' ') << '\n';
        else if (FileHash(base) != before) err << "the base changed\n";
        else return 0;
        return 1;
    }
    // An unknown mode exits 2, which keeps it apart from a failed check.
    return 2;
}

}  // namespace

// Takes one copy of a 30-job base and checks its name, its listing and that it is alone in its
// folder. The 5 jobs written after it must not reach it. It also checks that copies within the
// same second get their own names, and that a copy to a chosen path never replaces an existing
// file, the base included.
void TestBaseBackup::aCopyHoldsTheBaseAsItWas() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 30);
    const QString base = BasePath(home);
    TBaseBackup backup(base);
    QCOMPARE(backup.Folder(), home.Path(QStringLiteral("data/backups")));
    QString error;
    // The name comes from the moment passed in, not from the real clock.
    const QString copy = backup.Take(At(2026, 12, 13, 9), error);
    QVERIFY2(!copy.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("qel_2026-12-13_09-00-00.zaro"));
    // Written after the copy: the copy keeps the moment it was taken.
    AddJobs(data, 5);
    // The copy stands alone: no journal or log left beside it, nothing half-written.
    QCOMPARE(FolderFiles(backup.Folder()), QStringList{QStringLiteral("qel_2026-12-13_09-00-00.zaro")});
    // The base holds 35 jobs by now, yet the copy reports 30, so Jobs is counted from the copy
    // itself.
    const QList<TBackupCopy> copies = backup.Copies(true);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().Jobs, 30);
    QCOMPARE(copies.first().Taken, At(2026, 12, 13, 9));
    QVERIFY(copies.first().Size > 0);
    // HasCopyOn goes by the calendar day of Taken, so a copy at 9:00 on the 13th counts for the
    // 13th only.
    QVERIFY(backup.HasCopyOn(QDate(2026, 12, 13)));
    QVERIFY(!backup.HasCopyOn(QDate(2026, 12, 14)));
    QVERIFY2(TBaseBackup::Verify(copy, error), qPrintable(error));
    // A second copy in the same second gets a name of its own.
    QVERIFY(!backup.Take(At(2026, 12, 13, 9), error).isEmpty());
    QCOMPARE(backup.Copies().size(), 2);
    // A copy to a file given by hand, never over an existing one.
    const QString byHand = home.Path(QStringLiteral("моя копия.zaro"));
    // With a path given, Take returns that path instead of one in the backups folder.
    QCOMPARE(backup.Take(At(2026, 12, 13, 10), error, byHand), byHand);
    QVERIFY(backup.Take(At(2026, 12, 13, 10), error, byHand).isEmpty());
    QVERIFY(error.contains(QStringLiteral("уже существует")));
    // The base is an existing file too, so a copy onto it is refused; the final count of 35 shows
    // the base survived.
    QVERIFY(backup.Take(At(2026, 12, 13, 10), error, base).isEmpty());
    QCOMPARE(JobCount(data), 35);
}

// Takes two copies a day through 2026, pruning with the default TBackupKeeping after each, so
// every pruning sees the newest copy. It then checks exactly which 20 copies remain: 7 daily, 2
// weekly and 11 monthly.
void TestBaseBackup::keepingRuleOverASimulatedYear() {
    TTestHome home;
    home.Data();
    TBaseBackup backup(BasePath(home));
    // A year of days, each with a copy in the morning and one in the evening, pruned after each.
    QString error;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        for (int hour : {9, 18}) {
            // Take is stamped from TClock::Now(), so the set clock and the copy's moment agree at
            // every step.
            TClock::SetNow(EncodeDate(day.year(), day.month(), day.day()) + EncodeTime(hour, 0));
            const QString copy = backup.Take(DaysToDateTime(TClock::Now()), error);
            QVERIFY2(!copy.isEmpty(), qPrintable(error));
            const QStringList removed = backup.Prune(TBackupKeeping());
            // The copy just taken must survive its own pruning; the day is printed when it does
            // not.
            QVERIFY2(!removed.contains(copy), qPrintable(day.toString()));
        }
    }
    // Back to the real clock, so nothing after this test runs on 31 December at 18:00.
    TClock::Reset();
    // Copies() lists the newest first, so the expectation is built newest first. Each kept day
    // keeps its 18:00 copy, the later of its two.
    QList<QDateTime> expected;
    for (int day = 31; day >= 25; --day) expected << At(2026, 12, day, 18);  // the last 7 days
    // The 4 weeks run back from the week holding Thursday 31 December. That week and the one
    // ending Sunday 27 December are already held by daily copies, which leaves the Sundays 20 and
    // 13 December.
    expected << At(2026, 12, 20, 18) << At(2026, 12, 13, 18);               // weeks beyond them (Sunday's)
    // Of 12 months, December's last day is already a daily copy, which leaves the last days of
    // January to November.
    for (int month = 11; month >= 1; --month)                                // the last day of each month
        expected << QDateTime(QDate(2026, month, 1).addMonths(1).addDays(-1), QTime(18, 0));
    QList<QDateTime> kept;
    for (const TBackupCopy& copy : backup.Copies()) kept << copy.Taken;
    QCOMPARE(kept, expected);
}

void TestBaseBackup::keepingCounts_data() {
    QTest::addColumn<int>("daily");
    QTest::addColumn<int>("weekly");
    QTest::addColumn<int>("monthly");
    QTest::addColumn<int>("kept");
    // 60 daily copies from 1 October 2026 (a Thursday) to 29 November (a Sunday).
    QTest::newRow("defaults") << 7 << 4 << 12 << 7 + 3 + 1;
    QTest::newRow("only days") << 3 << 0 << 0 << 3;
    QTest::newRow("only weeks") << 0 << 2 << 0 << 2;
    // The copies span only two months, so 5 allowed months still keep just 29 November and 31
    // October.
    QTest::newRow("only months") << 0 << 0 << 5 << 2;
    // All counts at zero keep nothing, not even the newest copy, so the newest-copy check below is
    // skipped.
    QTest::newRow("nothing") << 0 << 0 << 0 << 0;
}

// Works on TBackupCopy values alone, with Path set to the ISO time as a label, so CopiesToRemove
// is checked without any files on disk.
void TestBaseBackup::keepingCounts() {
    QFETCH(int, daily);
    QFETCH(int, weekly);
    QFETCH(int, monthly);
    QFETCH(int, kept);
    QList<TBackupCopy> copies;
    for (int i = 0; i < 60; ++i) {
        TBackupCopy copy;
        copy.Taken = At(2026, 10, 1).addDays(i);
        copy.Path = copy.Taken.toString(Qt::ISODate);
        // prepend leaves the list newest first, the order Copies() returns, so first() is 29
        // November.
        copies.prepend(copy);
    }
    const TBackupKeeping keeping{daily, weekly, monthly};
    const QStringList removed = keeping.CopiesToRemove(copies);
    QCOMPARE(copies.size() - removed.size(), kept);
    if (kept > 0) QVERIFY(!removed.contains(copies.first().Path));  // the newest always stays
}

// A second process adds 2000 jobs one write at a time while this process takes copies in a loop
// until that process exits.
void TestBaseBackup::copyTakenWhileAnotherProgramWritesIsWhole() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 200);
    TBaseBackup backup(BasePath(home));
    auto writer = StartWorker({QStringLiteral("add-jobs"), BasePath(home), QStringLiteral("2000")});
    QString error;
    qint64 previous = 200;
    int copies = 0;
    // The i == 0 term forces at least one copy even if the writer has already finished. Each pass
    // is stamped one second later than the last.
    for (int i = 0; writer->state() != QProcess::NotRunning || i == 0; ++i) {
        const QString copy = backup.Take(At(2026, 12, 13).addSecs(i), error);
        QVERIFY2(!copy.isEmpty(), qPrintable(error));
        ++copies;
        // Each copy is one moment of the base: whole, and never going back.
        QVERIFY2(TBaseBackup::Verify(copy, error), qPrintable(error));
        // The newest copy comes first, so this is the one just taken. Its job count may never fall
        // below the previous copy's count or rise above 200 + 2000.
        const qint64 jobs = backup.Copies(true).first().Jobs;
        QVERIFY2(jobs >= previous && jobs <= 2200, qPrintable(QString::number(jobs)));
        previous = jobs;
        // Waits up to 20 ms, which paces the loop and lets state() see the writer's exit.
        writer->waitForFinished(20);
    }
    QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
    QCOMPARE(writer->exitCode(), 0);
    // A second pass only starts while the writer still runs, so more than one copy proves a copy
    // was taken during the writing.
    QVERIFY(copies > 1);
    QCOMPARE(JobCount(data), 2200);
}

// Takes a good copy, then spoils the base file directly with the connection closed. The next Take
// must fail with an error, leaving only the good copy in the folder.
void TestBaseBackup::damagedBaseGivesNoCopyAndKeepsTheOlderOnes() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 400);
    const QString base = BasePath(home);
    TBaseBackup backup(base);
    QString error;
    const QString good = backup.Take(At(2026, 12, 1), error);
    QVERIFY2(!good.isEmpty(), qPrintable(error));
    data.CloseConnection();
    QVERIFY(SpoilJobs(base));
    QVERIFY(backup.Take(At(2026, 12, 13), error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("не прошла проверку")) || error.contains(QStringLiteral("поврежд")),
             qPrintable(error));
    // Nothing half-made is left, and the copy from before the damage is still there to go back to.
    QCOMPARE(FolderFiles(backup.Folder()), QStringList{QFileInfo(good).fileName()});
    // The copy from before the damage still passes Verify, so it stays usable for a restore.
    QVERIFY(TBaseBackup::Verify(good, error));
}

// Runs only where a 64 KiB disk can be mounted. The copy attempt itself happens in the worker's
// disk-full mode on that disk, and the worker's exit code carries the verdict.
void TestBaseBackup::fullDiskLeavesTheBaseAndNoPartialFile() {
    const QString unavailable = SmallDiskUnavailable();
    if (!unavailable.isEmpty()) QSKIP(qPrintable(unavailable));
    TTestHome home;
    TdmMain& data = home.Data();
    // Bigger than the 64 KiB disk.
    AddJobs(data, 1500);
    // The connection is closed before the worker reads and hashes the base.
    data.CloseConnection();
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("disk")));
    const QString disk = root.filePath(QStringLiteral("disk"));
    const int code = RunWorkerOnSmallDisk(disk, {QStringLiteral("disk-full"), BasePath(home), disk});
    // 77 from the runner means no disk could be mounted, so the test is skipped, not failed.
    if (code == 77) QSKIP("no small disk could be mounted here");
    QCOMPARE(code, 0);
}

// Reruns the disk-full test with namespace creation denied. It must end as a skip: exit code 0 and
// SKIP in its output.
void TestBaseBackup::fullDiskIsSkippedWhereNoNamespaceCanBeMade() {
    const TDeniedNamespaceRun run = RunWithNamespaceDenied(QStringLiteral("fullDiskLeavesTheBaseAndNoPartialFile"));
    QVERIFY2(run.Code == 0, qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QStringLiteral("SKIP")), qPrintable(run.Output));
}

// Restores a copy while TdmMain keeps its connection open. Checks that this connection sees the
// restored rows, and that the base from before the restore is saved as a copy stamped with the
// restore's moment.
void TestBaseBackup::restoreReachesAnOpenBaseAndKeepsTheCurrentOne() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 10);
    TBaseBackup backup(BasePath(home));
    QString error;
    const QString copy = backup.Take(At(2026, 12, 1), error);
    QVERIFY2(!copy.isEmpty(), qPrintable(error));
    // The 10 jobs are replaced by 3 new ones, so the restored base and the base set aside differ
    // in count.
    data.ExecSQL(QStringLiteral("delete from Job"));
    AddJobs(data, 3, QStringLiteral("После копии "));
    QCOMPARE(JobCount(data), 3);
    // The window keeps the base open meanwhile.
    QVERIFY2(backup.Restore(copy, At(2026, 12, 13), error), qPrintable(error));
    QCOMPARE(JobCount(data), 10);
    QVERIFY(TBaseBackup::Verify(BasePath(home), error));
    // The base from before the restore is a copy of its own, which can be restored in turn.
    const QList<TBackupCopy> copies = backup.Copies(true);
    QCOMPARE(copies.size(), 2);
    // The set-aside base carries the moment passed to Restore, 13 December, and as the newest copy
    // it comes first.
    QCOMPARE(copies.first().Taken, At(2026, 12, 13));
    QCOMPARE(copies.first().Jobs, 3);
    // Restoring it brings back the 3 jobs written after the first copy, so the set-aside base is
    // whole.
    QVERIFY(backup.Restore(copies.first().Path, At(2026, 12, 14), error));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job where PlanJob like 'После копии%'")).toInt(), 3);
    // And the base stays writable as before.
    AddJobs(data, 1);
    QCOMPARE(JobCount(data), 4);
}

// Spoils the copy, not the base. Restore must refuse it with its message, leave the base's bytes
// as they were and add no set-aside copy.
void TestBaseBackup::restoreRefusesADamagedCopy() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 400);
    TBaseBackup backup(BasePath(home));
    QString error;
    const QString copy = backup.Take(At(2026, 12, 1), error);
    QVERIFY(SpoilJobs(copy));
    data.CloseConnection();
    const QByteArray before = FileHash(BasePath(home));
    QVERIFY(!backup.Restore(copy, At(2026, 12, 13), error));
    QVERIFY2(error.startsWith(QStringLiteral("Копия не восстановлена")), qPrintable(error));
    QCOMPARE(FileHash(BasePath(home)), before);
    // Still one copy: a refused restore does not set the current base aside.
    QCOMPARE(backup.Copies().size(), 1);
}

// Drives the same work from the command line. base backup prints the new copy's path, base backups
// lists it with its job count, and base restore replaces the base only with --yes.
void TestBaseBackup::commandLineTakesListsAndRestores() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJobs(data, 12);
    TCliResult taken = RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("backup")});
    QCOMPARE(taken.Code, 0);
    // The command prints just the path, so trimming the trailing newline leaves the copy's file.
    const QString copy = taken.Out.trimmed();
    QVERIFY2(copy.startsWith(home.Path(QStringLiteral("data/backups/qel_"))), qPrintable(copy));
    const TCliResult listed = RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("backups")});
    QCOMPARE(listed.Code, 0);
    QVERIFY2(listed.Out.contains(QStringLiteral("дел: 12")) && listed.Out.contains(copy), qPrintable(listed.Out));
    data.ExecSQL(QStringLiteral("delete from Job"));
    // Without --yes nothing is replaced.
    TCliResult restored = RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("restore"), copy});
    // Exit code 1 without --yes, and the emptied Job table stays empty.
    QCOMPARE(restored.Code, 1);
    QCOMPARE(JobCount(data), 0);
    restored = RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("restore"), copy, QStringLiteral("--yes")});
    QVERIFY2(restored.Code == 0, qPrintable(restored.Err));
    QCOMPARE(JobCount(data), 12);
    // No path at all gives exit code 2, apart from the 1 of a refused or failed restore.
    QCOMPARE(RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("restore")}).Code, 2);
    const TCliResult missing =
        RunCommandLine(home, {QStringLiteral("base"), QStringLiteral("restore"), home.Path(QStringLiteral("нет.zaro")), QStringLiteral("--yes")});
    // A path to no file exits 1 with the not-found message on stderr.
    QCOMPARE(missing.Code, 1);
    QVERIFY(missing.Err.contains(QStringLiteral("Файл не найден")));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(2) drops the program name and "--worker", so RunWorker gets the mode first. A worker run
    // never reaches the test runner.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestBaseBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_basebackup.moc"
