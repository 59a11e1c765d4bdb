/*
 * Builds and holds the shared fixture for the benchmarks. Setup points settings and the program
 * folder at a temporary directory, generates the large base for the chosen scale unless its file
 * already exists, copies it to a work file and opens that copy two ways: through the data module
 * (or a server filled from it), and through a read-only raw SQLite connection. From the open base
 * it derives the reference dates, counts and importance weights that benchmarks read through Get.
 * TakeScaleArgument must run before Setup, which reads the scale it stores. Teardown closes both
 * connections before removing the temporary home.
 */
#include "BenchBase.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "LargeBaseGenerator.h"
#include "calendar/DayContent.h"
#include "calendar/TimeScale.h"
#include "storage/BaseCopy.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/ProgramFolder.h"
#include "storage/SqlFunctions.h"

#ifndef ZARO_BENCH_DATA_DIR
// Fallback data folder when the build defines none: the current directory, used only when
// ZARO_BENCH_DATA is also unset or empty.
#define ZARO_BENCH_DATA_DIR "."
#endif

namespace {

// The single fixture instance; Get dereferences it, so Get may only be called between a successful
// Setup and Teardown.
std::unique_ptr<TBenchBase> gBase;
// Temporary home for settings and the program folder; its directory is removed when this pointer
// is reset in Teardown.
std::unique_ptr<QTemporaryDir> gHome;
// Scale chosen by TakeScaleArgument; stays zero until that runs, which Setup then treats as 1.
double gScale = 0;

// The environment variable wins over the compiled default, and an empty value counts as unset.
QString DataFolder() {
    const QByteArray env = qgetenv("ZARO_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral(ZARO_BENCH_DATA_DIR) : QString::fromLocal8Bit(env);
}

}  // namespace

TBenchBase& TBenchBase::Get() { return *gBase; }

// Lets a --scale= argument override the environment value and removes every such argument, so the
// benchmark library does not reject it as unknown; the last one wins. Example: {prog, --scale=2,
// --benchmark_filter=X} becomes {prog, --benchmark_filter=X}, with argc 2 and scale 2.
void TBenchBase::TakeScaleArgument(int& argc, char** argv) {
    gScale = qEnvironmentVariableIsSet("ZARO_BENCH_SCALE") ? qEnvironmentVariable("ZARO_BENCH_SCALE").toDouble() : 1;
    // Write index for the compacted argv; slot 0, the program name, is always kept.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--scale="))
            gScale = arg.mid(8).toDouble();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Keeps argv null-terminated after compaction, as argv[argc] is by convention; kept never
    // exceeds the original argc, so that slot exists.
    argv[argc] = nullptr;
    // Zero, negative or unparsable values from either source fall back to 1.
    if (gScale <= 0) {
        std::fprintf(stderr, "bad scale, using 1\n");
        gScale = 1;
    }
}

// Removes any earlier copy together with its SQLite -wal and -shm side files, so the copy starts
// from the pristine state with no stale journal, and QFile::copy, which will not overwrite, can
// succeed. Throws when the copy fails.
QString TBenchBase::FreshCopy(const QString& name) const {
    const QString path = QDir(WorkFolder).filePath(name);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
    if (!QFile::copy(Pristine, path)) throw EDatabaseError(QStringLiteral("cannot copy the base to ") + path);
    // Owner read and write are set on the copy whatever the pristine file's permissions are, so
    // the data module can write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The prompt is attached before opening so errors raised during the open land in prompt.Errors and
// go into the exception text; the prompt must outlive the returned module.
std::unique_ptr<TdmMain> TBenchBase::OpenData(const QString& path, TBenchPrompt& prompt) const {
    auto data = std::make_unique<TdmMain>();
    data->SetPrompt(&prompt);
    if (!data->OpenDatabaseFile(path))
        throw EDatabaseError(QStringLiteral("cannot open ") + path + QLatin1Char(' ') + prompt.Errors.join(' '));
    return data;
}

bool TBenchBase::Setup() {
    // Settings and the program folder go to a throw-away place, never to the user's.
    gHome = std::make_unique<QTemporaryDir>();
    // Both the program folder and the native and INI user settings are redirected before any data
    // module is created, so nothing it reads or writes touches the user's own.
    TProgramFolder::SetOverride(gHome->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, gHome->filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, gHome->filePath(QStringLiteral("user")));

    gBase = std::make_unique<TBenchBase>();
    TBenchBase& b = *gBase;
    const QString folder = DataFolder();
    QDir().mkpath(folder);
    // gScale is zero when TakeScaleArgument was not called.
    b.Scale = gScale > 0 ? gScale : 1;
    // Seed 1 and the scale name the cached base, so an existing file for that pair is reused
    // without regenerating.
    b.Pristine = QDir(folder).filePath(LargeBaseFileName(1, b.Scale));
    // Each scale gets its own work folder; scale 0.5 gives work-x0.5.
    b.WorkFolder = QDir(folder).filePath(QStringLiteral("work-x%1").arg(b.Scale));
    QDir().mkpath(b.WorkFolder);
    if (!QFile::exists(b.Pristine)) {
        const TLargeBaseOptions options = LargeBaseOptionsAtScale(b.Scale);
        TLargeBaseSummary summary;
        QString error;
        if (!GenerateLargeBase(b.Pristine, options, &summary, error)) {
            std::fprintf(stderr, "cannot generate %s: %s\n", qPrintable(b.Pristine), qPrintable(error));
            return false;
        }
        std::fprintf(stderr, "generated %s: %d jobs, %d tasks in %.2f s\n", qPrintable(b.Pristine), summary.Jobs,
                     summary.Tasks, summary.Seconds);
    }
    try {
        // Benchmarks use a fresh copy named read.zaro, so the pristine file is never opened and
        // changes left by an earlier run are discarded.
        const QString work = b.FreshCopy(QStringLiteral("read.zaro"));
        // With ZARO_BENCH_SERVER (the address of an empty server database) the data module reads
        // the base from the server; the bare queries stay on the file, as the floor beside it.
        const QString server = qEnvironmentVariable("ZARO_BENCH_SERVER");
        if (!server.isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            QString error;
            qint64 copied = 0;
            // Copies the work file's rows to the server; the data module then opens the server
            // while the raw connection below still opens the work file.
            if (!TBaseCopy::Run(work, server, error, copied)) throw EDatabaseError(error);
            std::fprintf(stderr, "copied %lld rows to the server in %.1f s\n", copied, timer.elapsed() / 1000.0);
        }
        b.FData = b.OpenData(server.isEmpty() ? work : server, b.Prompt);
        TdmMain& data = *b.FData;
        b.Today = DateOf(data.GetConfigNumber(QStringLiteral("datesequence")));
        // Today comes from the datesequence config value that the generator writes; a base without
        // it gives zero or less and aborts setup.
        if (b.Today <= 0) throw EDatabaseError(QStringLiteral("the base has no series horizon"));
        b.JobCount = data.SelectValue(QStringLiteral("select count(*) from Job"), {}).toInt();
        b.TaskCount = data.SelectValue(QStringLiteral("select count(*) from Task"), {}).toInt();
        // Now is 14:30 on that day and is set as the clock's current time, so code that asks the
        // clock sees a fixed moment relative to the base rather than the real time.
        b.Now = b.Today + EncodeTime(14, 30);
        TClock::SetNow(b.Now);
        // Among the 35 days before today, the date with the most jobs; on a tie the earlier date
        // wins.
        b.BusyDay = data.SelectValue(QStringLiteral("select JobDate from Job where JobDate between ? and ? "
                                                    "group by JobDate order by count(*) desc, JobDate limit 1"),
                                     {b.Today - 35, b.Today - 1})
                        .toDouble();
        // Start of the week before today's week.
        b.WeekStart = StartOfTheWeek(b.Today) - 7;
        const QDate today = DaysToDate(b.Today);
        // Previous calendar month: with today in March, MonthFrom is the first of February and
        // MonthTo the day before the first of March; January reaches back into December of the
        // year before.
        const QDate monthFrom = QDate(today.year(), today.month(), 1).addMonths(-1);
        b.MonthFrom = DateToDays(monthFrom);
        b.MonthTo = DateToDays(monthFrom.addMonths(1)) - 1;
        // Every importance id with its weight, used to resolve layout jobs.
        auto importance = data.OpenImportance();
        for (; !importance->Eof(); importance->Next())
            b.Weights.Add(importance->AsInteger(QStringLiteral("IDImportance")), importance->AsInteger(QStringLiteral("Weight")));
        b.LayoutSettings.Date = b.BusyDay;
        b.LayoutSettings.DefaultTimeStart = data.Settings().DefaultTimeStart;
        b.LayoutSettings.PixelsPerDay = TTimeScale::PixelsPerDayFor(1000, data.Settings().ScaleCalendarInHour);
        // Read-only raw connection to the work file for the bare queries; the program's SQL
        // functions are registered on it so statements that call them run as they do in the data
        // module.
        if (sqlite3_open_v2(QFile::encodeName(work).constData(), &b.FRaw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            !RegisterSqlFunctions(b.FRaw))
            throw EDatabaseError(QStringLiteral("cannot open the raw connection"));
    } catch (const std::exception& error) {
        // Any exception from copying, opening or querying ends setup with false; whatever was
        // opened stays in gBase for Teardown.
        std::fprintf(stderr, "bench setup: %s\n", error.what());
        return false;
    }
    std::fprintf(stderr, "base %s, today %s, busy day %s, week from %s, month %s..%s\n", qPrintable(b.Pristine),
                 qPrintable(FormatIsoDate(b.Today)), qPrintable(FormatIsoDate(b.BusyDay)),
                 qPrintable(FormatIsoDate(b.WeekStart)), qPrintable(FormatIsoDate(b.MonthFrom)),
                 qPrintable(FormatIsoDate(b.MonthTo)));
    return true;
}

// The raw handle is closed before the data module is released; sqlite3_close on a null handle does
// nothing, so this also works after a Setup that failed before opening it.
void TBenchBase::Teardown() {
    if (gBase) {
        sqlite3_close(gBase->FRaw);
        gBase->FData.reset();
    }
    gBase.reset();
    TProgramFolder::SetOverride(QString());
    gHome.reset();
}

// Values are inlined into the text rather than bound, so RunBare can run the statement as it is.
QString DayPlacedStatement(TDateTime date, TDateTime minDuration) {
    // The data module compares with the threshold less half a millisecond, so that a duration of
    // exactly the threshold counts whatever its last binary digit; the same here.
    const QString minimum = QString::number(minDuration - 0.5 / kMsPerDay, 'g', 17);
    // The left join keeps jobs without a periodicity, and coalesce treats a missing
    // NotShowInWorkDay as shown.
    return QStringLiteral("select * from Job left join Periodicity on Job.FidPeriodicity=Periodicity.idPeriodicity\n"
                          "where JobDate=%1 and coalesce(NotShowInWorkDay, 0)=0 and ((TimePlanExecution>=%2) or "
                          "(TimeFactExecution>=%2)) \n order by TimePlanExecution desc")
        .arg(TFormBaseData::DateToSQL(date), minimum);
}

int RunBare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    int rows = 0;
    int rc;
    // The column count is fixed once a statement is prepared, so it is read once.
    const int columns = sqlite3_column_count(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
                // DoNotOptimize stops the compiler from dropping each read, so the measured time
                // includes fetching every value; NULL and blob columns are only counted through
                // the row.
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, i)); break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, i));
                    break;
                default: break;
            }
        }
        ++rows;
    }
    // Finalized before rc is checked so the statement is released on the error path too.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    return rows;
}

// Rewinds with First, so a query already read through is used from its start; clearing and
// reserving reuse the vector's storage across calls, and Resolve then applies the weights to all
// jobs at once.
void LayoutJobsFromQuery(TMyQuery& query, const TImportanceWeights& weights, std::vector<TLayoutJob>& jobs) {
    jobs.clear();
    jobs.reserve(query.RecordCount());
    for (query.First(); !query.Eof(); query.Next()) jobs.push_back(TDayContent::LayoutJobOf(query));
    weights.Resolve(jobs);
}
