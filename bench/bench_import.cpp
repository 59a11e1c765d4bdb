// Carrying an old base into a new one, at the size of the generated base. No old file that large
// exists, so the generated base's tables are written once in the old-base reader's stream format
// (as the reader would write them from an old file of that content) and `cat` stands in for the
// reader: the measurement is the importer itself (stream parsing, conversion, writing, the
// integrity check and putting the file in place).
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "BenchBase.h"
#include "storage/OldBaseImport.h"

namespace {

// Lower-case names of the integer columns that the stream types as bool; StreamType lower-cases
// the column name before the lookup, so the case used in the base does not matter.
const QStringList kBooleanColumns{"completed", "timeplanstartisplan", "notshowinworkday"};

// The column type of the old file that the stream would name for a column of the new base.
QString StreamType(const QString& column, const QString& declared) {
    // Examples traced through the checks: a declared INTEGER "Completed" gives bool and "IDTask"
    // gives long; a REAL "DateFactCompletion" gives datetime (name contains "date") and
    // "Laboriousness" gives double; any other declared type, including an empty one, gives memo
    // when the name contains "note" or "description" and text otherwise.
    const QString name = column.toLower();
    if (declared.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
        return kBooleanColumns.contains(name) ? QStringLiteral("bool") : QStringLiteral("long");
    if (declared.compare(QLatin1String("real"), Qt::CaseInsensitive) == 0)
        return name.contains(QLatin1String("date")) || name == QLatin1String("timeplanstart")
                   ? QStringLiteral("datetime")
                   : QStringLiteral("double");
    return name.contains(QLatin1String("note")) || name.contains(QLatin1String("description"))
               ? QStringLiteral("memo")
               : QStringLiteral("text");
}

// Backslash is doubled before anything else is escaped, so every escape stays unambiguous, and
// tab, newline and carriage return, which separate fields and rows in the stream, never appear
// raw. Any other byte below 0x20, and 0x7f, becomes \x with two upper-case hex digits (0x07 gives
// \x07). Bytes from 0x80 up pass through unchanged, so UTF-8 text is written as it is. The length
// comes from the caller, so a zero byte inside a value is written as \x00 instead of ending the
// text.
void WriteEscaped(std::FILE* out, const unsigned char* text, int size) {
    for (int i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        switch (c) {
            case '\\': std::fputs("\\\\", out); break;
            case '\t': std::fputs("\\t", out); break;
            case '\n': std::fputs("\\n", out); break;
            case '\r': std::fputs("\\r", out); break;
            default:
                if (c < 0x20 || c == 0x7f)
                    std::fprintf(out, "\\x%02X", c);
                else
                    std::fputc(c, out);
        }
    }
}

// Rows is the total over all tables, and Bytes is the stream's file size, read only after the file
// is closed.
struct TStreamFile {
    QString Path;
    qint64 Rows = 0;
    qint64 Bytes = 0;
};

// Every table of the base as the reader's stream.
TStreamFile WriteStream(const QString& basePath, const QString& streamPath) {
    // The base is opened read-only, so writing the stream cannot change it.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(basePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the base for the stream");
    std::FILE* out = std::fopen(QFile::encodeName(streamPath).constData(), "wb");
    if (!out) throw std::runtime_error("cannot write the stream");
    TStreamFile stream{streamPath};
    // The header lines come first, ahead of any table block.
    std::fputs("ZAROMDB\t1\nF\tJET4\n", out);
    QStringList tables;
    sqlite3_stmt* list = nullptr;
    // Ordering sqlite_master by rowid gives the tables in creation order, and the "sqlite%"
    // pattern keeps SQLite's own tables out of the stream.
    sqlite3_prepare_v2(db, "select name from sqlite_master where type='table' and name not like 'sqlite%' order by rowid",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const QString& table : tables) {
        QStringList columns, types;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("pragma table_info(\"%1\")").arg(table).toUtf8().constData(), -1, &info,
                           nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            types << StreamType(columns.last(), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))));
        }
        sqlite3_finalize(info);
        // Each table is written as one T line with its name, one C line per column with name and
        // stream type, one R line per row, and an E line with the row count; a single Z line with
        // the table count ends the stream.
        std::fprintf(out, "T\t%s\n", table.toUtf8().constData());
        for (int i = 0; i < columns.size(); ++i)
            std::fprintf(out, "C\t%s\t%s\n", columns[i].toUtf8().constData(), types[i].toUtf8().constData());
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("select * from \"%1\" order by rowid").arg(table).toUtf8().constData(), -1,
                           &rows, nullptr);
        qint64 count = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::fputc('R', out);
            for (int i = 0; i < columns.size(); ++i) {
                std::fputc('\t', out);
                // NULL is written as \N. Real backslashes in text are doubled, so a text value
                // that is literally \N comes out as \\N and cannot be mistaken for NULL.
                if (sqlite3_column_type(rows, i) == SQLITE_NULL) {
                    std::fputs("\\N", out);
                } else if (types[i] == QLatin1String("bool")) {
                    std::fputc(sqlite3_column_int64(rows, i) != 0 ? '1' : '0', out);
                } else if (types[i] == QLatin1String("long")) {
                    std::fprintf(out, "%lld", static_cast<long long>(sqlite3_column_int64(rows, i)));
                } else if (types[i] == QLatin1String("datetime") || types[i] == QLatin1String("double")) {
                    // %.17g prints enough significant digits to read back the identical double, so
                    // date and real values survive the round trip exactly.
                    std::fprintf(out, "%.17g", sqlite3_column_double(rows, i));
                } else {
                    // The text is fetched before its byte count, so the count is the length of the
                    // UTF-8 form that is written.
                    const unsigned char* text = sqlite3_column_text(rows, i);
                    WriteEscaped(out, text, sqlite3_column_bytes(rows, i));
                }
            }
            std::fputc('\n', out);
            ++count;
        }
        sqlite3_finalize(rows);
        std::fprintf(out, "E\t%lld\n", static_cast<long long>(count));
        stream.Rows += count;
    }
    std::fprintf(out, "Z\t%lld\n", static_cast<long long>(tables.size()));
    // The result of fclose is kept because buffered write errors can surface only at close; the
    // base is closed before the error is thrown.
    const bool written = std::fclose(out) == 0;
    sqlite3_close_v2(db);
    if (!written) throw std::runtime_error("cannot write the stream");
    stream.Bytes = QFileInfo(streamPath).size();
    return stream;
}

// Function-local static: the stream is written from the pristine base on the first call only, and
// every later iteration or benchmark in the process reuses the same file.
const TStreamFile& Stream() {
    static const TStreamFile stream = [] {
        const TBenchBase& b = TBenchBase::Get();
        return WriteStream(b.Pristine, QDir(b.WorkFolder).filePath(QStringLiteral("oldbase.mdbstream")));
    }();
    return stream;
}

// The process's peak resident memory in kB since the last reset (VmHWM).
qint64 PeakResidentKb() {
    // Reads the line in the "VmHWM:   123456 kB" form; mid(6) drops the six-character "VmHWM:",
    // and the first space-separated word, 123456, is the value. The result is -1 when the file
    // cannot be opened or the line is absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 ResidentKb() {
    // Same parsing for the current resident size; "VmRSS:" is also six characters long.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sets the peak back to the present resident size (Linux: "5" into clear_refs).
void ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened the peak is left as it was, so the growth measured afterwards
    // may include an earlier, higher peak.
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

void RemoveBase(const QString& path) {
    // Removes the main file and its -wal and -shm side files, so every import starts with no
    // leftovers of the previous pass; a file that is missing is simply not removed.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
}

void BM_OldBaseImport_Stream(benchmark::State& state) {
    try {
        const TStreamFile& stream = Stream();
        const QString target = QDir(TBenchBase::Get().WorkFolder).filePath(QStringLiteral("imported.zaro"));
        TBenchPrompt prompt;
        qint64 rows = 0, baseBytes = 0, peakGrowthKb = 0, dropped = 0, unknownColumns = 0;
        double seconds = 0;
        for (auto _ : state) {
            // Removing the old result and constructing the importer happen while timing is paused,
            // so they stay out of the measurement.
            state.PauseTiming();
            RemoveBase(target);
            TOldBaseImport import(prompt);
            import.SetReader(QStringLiteral("/bin/cat"));
            // Order matters: the resident size is read first and the peak is reset after it, so
            // the peak read after Run minus this value gives the growth caused by the import
            // alone.
            const qint64 before = ResidentKb();
            ResetPeak();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            // The stream file takes the place of the old base, and the reader set above copies it
            // out unchanged, so the time covers only the importer's own work.
            const TOldBaseImportResult result = import.Run(stream.Path, target);
            // The steady clock brackets Run alone; its sum over iterations feeds the
            // rows-per-second counter independently of the framework's timing.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            if (!result.Ok) throw std::runtime_error(result.Error.toStdString());
            // The largest growth over all iterations is kept. For example, 200000 kB before Run
            // and a peak of 350000 kB give 150000 kB, reported as about 146.5 MB.
            peakGrowthKb = qMax(peakGrowthKb, PeakResidentKb() - before);
            rows = 0;
            // Each entry pairs a table with its row count; the sum is rebuilt on every pass, so
            // the counter reflects the last import.
            for (const auto& table : result.Rows) rows += table.second;
            // Both stay 0 when the stream carries the base whole.
            dropped = unknownColumns = 0;
            for (const qint64 count : result.DroppedValues) dropped += count;
            for (const QStringList& columns : result.UnknownColumns) unknownColumns += columns.size();
            // Only the main file's size is taken, not that of any -wal or -shm side file.
            baseBytes = QFileInfo(target).size();
            state.ResumeTiming();
        }
        RemoveBase(target);
        state.counters["rows"] = double(rows);
        state.counters["dropped"] = double(dropped);
        state.counters["unknown_columns"] = double(unknownColumns);
        // Rows times iterations divided by the summed Run time: 1000000 rows over 3 iterations in
        // 6 s gives 500000 rows/s. A zero time gives 0 instead of a division by zero.
        state.counters["rows_per_s"] = seconds > 0 ? double(rows) * double(state.iterations()) / seconds : 0;
        state.counters["stream_MB"] = double(stream.Bytes) / 1e6;
        state.counters["base_MB"] = double(baseBytes) / 1e6;
        state.counters["peak_growth_MB"] = double(peakGrowthKb) / 1024;
        // The peak since the last reset, which covers the final Run and the checks that followed
        // it.
        state.counters["peak_MB"] = double(PeakResidentKb()) / 1024;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
// Exactly three iterations, with wall-clock time reported instead of this process's CPU time.
BENCHMARK(BM_OldBaseImport_Stream)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
