#pragma once

#include <QStringList>
#include <QTextStream>

#include "app/cli/CliArguments.h"
#include "storage/DayCount.h"

class TdmMain;
enum class TReferenceKind;
struct TExportTable;

// The program's command line: the same data operations as the window, for terminals and scripts.
// Exit status 0 on success, 1 when an operation was refused or failed (the reason in Russian on
// standard error), 2 on a usage error.
class TCommandLine {
public:
    TCommandLine(QTextStream& out, QTextStream& err) : FOut(out), FErr(err) {}

    // True when the arguments name a command rather than starting the window.
    static bool IsCommand(const QStringList& arguments);
    // Applies --home to the program folder; returns false on a usage error.
    static bool ApplyHome(const TCliArguments& arguments);
    int Run(const QStringList& arguments);
    static QString Usage();
    // A wrong call's message and where the usage is, as the command line and the window print it.
    static QString UsageError(const QString& problem);
    // "ZARO 1.0.0", for --version.
    static QString VersionText();
    // A word that names a base file rather than a command, as a file manager passes it to the window.
    static bool IsBaseFile(const QString& word);
    // The base a window start names, by --base or as its one word (as a file manager passes it),
    // a relative name taken from workingFolder; empty when none is named.
    static QString WindowBase(const TCliArguments& arguments, const QString& workingFolder);
    // The base named by --base, a relative name taken from the current directory.
    static QString BaseOption(const TCliArguments& arguments);

private:
    int RunCommand(const QString& command);
    // Whether the command reads settings from the user's files beyond the base's name.
    bool NeedsUserSettings(const QString& command) const;
    int Usage(const QString& problem);
    // True, with the usage error given, when the period's first day lies after its last.
    bool PeriodReversed(TDateTime from, TDateTime to);
    bool OpenBase(TdmMain& data);
    int RunBase(TdmMain& data);
    // An old .mdb base carried into a new base, which then becomes the configured one.
    int RunBaseImport(TdmMain& data);
    int RunBaseCopy();
    // The base's copies: take one now, list them, or put one back.
    int RunBaseBackup(TdmMain& data);
    int RunDay(TdmMain& data);
    int RunJobs(TdmMain& data);
    int RunTasks(TdmMain& data);
    int RunJob(TdmMain& data);
    int RunTask(TdmMain& data);
    // Customers, persons and projects: the list, and add, set and delete of one.
    int RunReferences(TdmMain& data, TReferenceKind kind);
    int RunReference(TdmMain& data, TReferenceKind kind);
    // Reminders and yearly events: the lists, and add (set) and delete of one.
    int RunReminders(TdmMain& data);
    int RunRemind(TdmMain& data);
    int RunEvents(TdmMain& data);
    int RunEvent(TdmMain& data);
    // The summary of a period by one grouping, and the jobs of a period as the job report lists them.
    int RunReport(TdmMain& data);
    int RunSummaryReport(TdmMain& data);
    int RunJobReport(TdmMain& data);
    // The jobs of a period and the yearly events as an iCalendar file, or on standard output.
    int RunExport(TdmMain& data);
    // Brings back what the newest deletion made from the command line removed.
    int RunUndo(TdmMain& data);
    // --from, --to and at most one output format; false with the usage problem.
    bool ReadReportPeriod(TDateTime& from, TDateTime& to, QString& problem);
    // The table to the --xlsx file, or as CSV to standard output.
    int WriteReportTable(const TExportTable& table);
    int Fail(const QString& message);
    // False, with the usage error given, when more words follow the command than it takes.
    bool CheckWordCount(int count);
    // Generating the repeat copies of the period failed: the listing would miss them.
    int HorizonFailed(const TdmMain& data);

    TCliArguments FArgs;
    QTextStream& FOut;
    QTextStream& FErr;
};
