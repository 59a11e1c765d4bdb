#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "calendar/DayLayout.h"
#include "calendar/ImportanceWeights.h"
#include "model/DmMain.h"
#include "storage/Prompt.h"

struct sqlite3;

// Answers nothing, shows nothing, remembers errors.
class TBenchPrompt : public TPrompt {
public:
    void Message(TMsgKind kind, const QString& text) override {
        if (kind == TMsgKind::Error) Errors << text;
    }
    TMsgButton Question(const QString&, const QList<TMsgButton>&, TMsgButton defaultButton, TMsgKind) override {
        return defaultButton;
    }
    bool AskDateTime(const QString&, const QString&, TDateTime&) override { return false; }
    bool EditObject(TCustomObject&) override { return false; }
    void ProgressStart(const QString&, int) override {}
    void ProgressStep(int) override {}
    void ProgressLabel(const QString&) override {}
    void ProgressDetail(int, int) override {}
    void ProgressEnd() override {}

    QStringList Errors;
};

// The shared state of all benchmarks: a generated base (cached, made once), a working copy of it
// opened through the data module, and a raw SQLite connection to the same copy for the bare queries.
class TBenchBase {
public:
    static TBenchBase& Get();
    // Prepares everything; false (with a message on stderr) when the base cannot be had.
    static bool Setup();
    // Takes --scale=F from the arguments (default: $ZARO_BENCH_SCALE, else 1): the size of the
    // generated base, each size cached in its own file.
    static void TakeScaleArgument(int& argc, char** argv);
    static void Teardown();

    // A fresh copy of the generated base under the given file name in the work folder.
    QString FreshCopy(const QString& name) const;
    // A data module opened on a file; the prompt collects its errors.
    std::unique_ptr<TdmMain> OpenData(const QString& path, TBenchPrompt& prompt) const;

    TdmMain& Data() { return *FData; }
    sqlite3* Raw() const { return FRaw; }
    TBenchPrompt Prompt;

    TDateTime Today = 0;      // the base's last day (its series horizon)
    TDateTime BusyDay = 0;    // busiest day of the five weeks before today
    TDateTime WeekStart = 0;  // Monday of the last full week before today's
    TDateTime MonthFrom = 0, MonthTo = 0;  // the previous calendar month
    TDateTime Now = 0;
    double Scale = 1;
    int JobCount = 0, TaskCount = 0;
    TImportanceWeights Weights;
    TDayLayoutSettings LayoutSettings;
    QString Pristine;
    QString WorkFolder;

private:
    std::unique_ptr<TdmMain> FData;
    sqlite3* FRaw = nullptr;
};

// The statement OpenDayPlacedJobs runs for a date, for the bare measurement.
QString DayPlacedStatement(TDateTime date, TDateTime minDuration);

// Steps through a statement with the SQLite C API and touches every column of every row, as a
// caller that reads all values would. Returns the number of rows; throws on an error.
int RunBare(sqlite3* db, const QString& sql);

// Builds the layout input from the rows of a day's query.
void LayoutJobsFromQuery(TMyQuery& query, const TImportanceWeights& weights, std::vector<TLayoutJob>& jobs);

// Runs a benchmark body and turns the data layer's errors into a skipped benchmark.
#define ZARO_BENCH_TRY(state, body)                                          \
    try {                                                                    \
        body                                                                 \
    } catch (const std::exception& error) {                                  \
        (state).SkipWithError(error.what());                                 \
    }
