/*
 * Turns an argument list into one command run against the base, or tells the caller that the
 * arguments are a window start. Run checks the global options in a fixed order. RunCommand then
 * builds a console prompt and a TdmMain for this process alone, points it at the --base base when
 * one is given, and dispatches on the first word. Every path ends in an exit status: 2 for a usage
 * error written by Usage, 1 for a failure written by Fail, 0 otherwise. Database and standard
 * exceptions become 1.
 */
#include "app/cli/CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include "app/cli/CommandHelp.h"
#include "model/DmMain.h"
#include "model/ReferenceUse.h"
#include "storage/ConsolePrompt.h"
#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"
#include "storage/Schema.h"

namespace {
// The first words Run accepts; a lone word outside this list may be a base file handed to the
// window. "help" is here so that `zaro help` passes the check, and Run answers it before dispatch.
const QStringList kCommands{"base", "day", "jobs", "tasks", "job", "task", "customers", "persons", "projects",
                            "customer", "person", "project", "reminders", "remind", "events", "event", "report", "export", "undo", "help"};
}

namespace {
// A file manager starts the program with the base to open as its one word.
bool IsBaseFileWord(const TCliArguments& parsed, const QString& workingFolder) {
    // Example: "day" is a command, so it is never a base. "work.ZARO" counts by its extension even
    // if the file is absent. "notes" counts only if a file of that name exists in workingFolder.
    // Two or more words are never a base file.
    if (parsed.Words().size() != 1 || kCommands.contains(parsed.Word(0))) return false;
    const QString word = parsed.Word(0);
    return word.endsWith(QLatin1Char('.') + TProgramFolder::BaseExtension(), Qt::CaseInsensitive) ||
           QFileInfo(QDir(workingFolder).absoluteFilePath(word)).isFile();
}
}  // namespace

bool TCommandLine::IsCommand(const QStringList& arguments) {
    TCliArguments parsed;
    parsed.Parse(arguments);
    // --help and --version make this a command run even beside a base file name, so they print
    // text instead of opening the window.
    if (parsed.Flag(QStringLiteral("help")) || parsed.Flag(QStringLiteral("version"))) return true;
    // A lone base file (as a file manager passes it) is for the window.
    if (IsBaseFileWord(parsed, QDir::currentPath())) return false;
    // No words at all means the window.
    return !parsed.Words().isEmpty();
}

// Unlike IsBaseFileWord, only the extension decides, and the file need not exist.
bool TCommandLine::IsBaseFile(const QString& word) {
    return !kCommands.contains(word) && word.endsWith(QLatin1Char('.') + TProgramFolder::BaseExtension(), Qt::CaseInsensitive);
}

QString TCommandLine::WindowBase(const TCliArguments& arguments, const QString& workingFolder) {
    QString name = arguments.Value(QStringLiteral("base"));
    // A server address is only trimmed and is not resolved against workingFolder.
    if (TPgConnection::IsServerAddress(name)) return name.trimmed();
    // --base wins over a lone word; the word is used only when --base is absent or empty.
    if (name.isEmpty() && IsBaseFileWord(arguments, workingFolder)) name = arguments.Word(0);
    // Relative names are resolved against workingFolder and cleaned, so "../a.zaro" becomes an
    // absolute path without "..".
    return name.isEmpty() ? name : QDir::cleanPath(QDir(workingFolder).absoluteFilePath(name));
}

bool TCommandLine::ApplyHome(const TCliArguments& arguments) {
    // No --home leaves the program folder as it is, and an empty --home is refused before
    // SetOverride, so the folder stays unchanged.
    if (!arguments.Has(QStringLiteral("home"))) return true;
    const QString home = arguments.Value(QStringLiteral("home"));
    if (home.isEmpty()) return false;
    TProgramFolder::SetOverride(home);
    return true;
}

QString TCommandLine::Usage() { return TCommandHelp::Text(); }

QString TCommandLine::VersionText() { return QStringLiteral("ZARO ") + kProgramVersion + QLatin1Char('\n'); }

QString TCommandLine::UsageError(const QString& problem) {
    return QStringLiteral("Неверный вызов: ") + problem + QStringLiteral("\nПодробнее: zaro --help\n");
}

int TCommandLine::Usage(const QString& problem) {
    FErr << UsageError(problem);
    FErr.flush();
    // 2 is the usage-error status, and the flush puts the message out before anything the caller
    // writes next.
    return 2;
}

bool TCommandLine::PeriodReversed(TDateTime from, TDateTime to) {
    // A one-day period, with from equal to to, is accepted.
    if (from <= to) return false;
    Usage(QStringLiteral("начало периода позже его конца"));
    return true;
}

int TCommandLine::Fail(const QString& message) {
    FErr << message << '\n';
    FErr.flush();
    return 1;
}

bool TCommandLine::CheckWordCount(int count) {
    // The count includes the command's own words. RunUndo passes 1, so "undo" alone passes and
    // "undo now" is refused with "лишние слова: now".
    if (FArgs.Words().size() <= count) return true;
    Usage(QStringLiteral("лишние слова: ") + FArgs.Words().mid(count).join(' '));
    return false;
}

QString TCommandLine::BaseOption(const TCliArguments& arguments) {
    // As every command-line tool does, a relative name means one in the current directory.
    const QString name = arguments.Value(QStringLiteral("base"));
    if (TPgConnection::IsServerAddress(name)) return name.trimmed();
    // Absolute names and an empty value pass unchanged; "b.zaro" becomes the current directory
    // joined with it.
    return name.isEmpty() || !QDir::isRelativePath(name) ? name : QDir::current().absoluteFilePath(name);
}

int TCommandLine::HorizonFailed(const TdmMain& data) {
    return Fail(QStringLiteral("Повторяющиеся дела не созданы, список был бы неполным: ") + data.HorizonError());
}

bool TCommandLine::OpenBase(TdmMain& data) {
    // Opens the base the settings name, which RunCommand has already replaced with --base when one
    // is given.
    if (!data.OpenDatabaseFile(data.Settings().GetDatabase())) return false;
    // A command reads its rows once, in a fresh process: through a memory map of the file rather
    // than a read call per page.
    if (!data.IsServerBase()) data.SelectValue(QStringLiteral("pragma mmap_size=268435456"));
    return true;
}

bool TCommandLine::NeedsUserSettings(const QString& command) const {
    // Without --base every command reads the user's files, since the base's name comes from them.
    // Example: `zaro --base b.zaro jobs ...` runs on defaults, while `zaro --base b.zaro base
    // backup` still reads the user's files.
    if (!FArgs.Has(QStringLiteral("base"))) return true;
    // The day is laid out by the working day's start and the shortest job it shows; an import
    // writes the settings back with its new base.
    // The copies' folder and keeping rule are settings of the ini file.
    return command == QLatin1String("day") ||
           (command == QLatin1String("base") &&
            QStringList{QStringLiteral("import"), QStringLiteral("backup"), QStringLiteral("backups"), QStringLiteral("restore")}
                .contains(FArgs.Word(1)));
}

int TCommandLine::RunCommand(const QString& command) {
    // With neither --yes nor --no, each question takes the answer that changes least; Run has
    // already refused both together. The prompt is given the error stream, not standard output.
    TConsolePrompt prompt(FArgs.Flag(QStringLiteral("yes"))  ? TConsolePrompt::TAnswer::Yes
                          : FArgs.Flag(QStringLiteral("no")) ? TConsolePrompt::TAnswer::No
                                                             : TConsolePrompt::TAnswer::Least,
                          false, &FErr);
    // data keeps a pointer to prompt, which is declared first, so prompt is destroyed after data.
    TdmMain data(nullptr, NeedsUserSettings(command) ? TdmMain::TSettingsSource::UserFiles
                                                     : TdmMain::TSettingsSource::Defaults);
    data.SetPrompt(&prompt);
    data.ProgramKind = TProgramKind::CommandLine;
    // Set after construction, so it overrides whatever base the settings named.
    if (FArgs.Has(QStringLiteral("base"))) data.Settings().SetDatabase(BaseOption(FArgs));

    // Stays 2 if no branch matches; "help" never gets here because Run answers it first.
    int result = 2;
    if (command == QLatin1String("base")) result = RunBase(data);
    else if (command == QLatin1String("day")) result = RunDay(data);
    else if (command == QLatin1String("jobs")) result = RunJobs(data);
    else if (command == QLatin1String("tasks")) result = RunTasks(data);
    else if (command == QLatin1String("job")) result = RunJob(data);
    else if (command == QLatin1String("task")) result = RunTask(data);
    else if (command == QLatin1String("customers")) result = RunReferences(data, TReferenceKind::Customer);
    else if (command == QLatin1String("persons")) result = RunReferences(data, TReferenceKind::Person);
    else if (command == QLatin1String("projects")) result = RunReferences(data, TReferenceKind::Project);
    else if (command == QLatin1String("customer")) result = RunReference(data, TReferenceKind::Customer);
    else if (command == QLatin1String("person")) result = RunReference(data, TReferenceKind::Person);
    else if (command == QLatin1String("project")) result = RunReference(data, TReferenceKind::Project);
    else if (command == QLatin1String("reminders")) result = RunReminders(data);
    else if (command == QLatin1String("remind")) result = RunRemind(data);
    else if (command == QLatin1String("events")) result = RunEvents(data);
    else if (command == QLatin1String("event")) result = RunEvent(data);
    else if (command == QLatin1String("report")) result = RunReport(data);
    else if (command == QLatin1String("export")) result = RunExport(data);
    else if (command == QLatin1String("undo")) result = RunUndo(data);
    return result;
}

int TCommandLine::Run(const QStringList& arguments) {
    // Help and version come after a successful parse but ahead of every other check, so `zaro
    // --help` prints help even with a bad --home or an unknown command.
    if (!FArgs.Parse(arguments)) return Usage(FArgs.Error);
    if (FArgs.Flag(QStringLiteral("help")) || FArgs.Word(0) == QLatin1String("help")) {
        FOut << Usage();
        return 0;
    }
    if (FArgs.Flag(QStringLiteral("version"))) {
        FOut << VersionText();
        return 0;
    }
    // --home is applied before RunCommand builds TdmMain, which reads the settings from the
    // program folder.
    if (!ApplyHome(FArgs)) return Usage(QStringLiteral("пустая папка в --home"));
    if (FArgs.Has(QStringLiteral("base")) && FArgs.Value(QStringLiteral("base")).isEmpty())
        return Usage(QStringLiteral("пустое имя файла в --base"));
    if (FArgs.Flag(QStringLiteral("yes")) && FArgs.Flag(QStringLiteral("no")))
        return Usage(QStringLiteral("--yes и --no вместе"));
    const QString command = FArgs.Word(0);
    if (!kCommands.contains(command)) return Usage(QStringLiteral("неизвестная команда ") + command);

    int result = 2;
    // A database error prints its own message and any other std::exception gets the "Команда
    // прервана" prefix; both end in 1, while other thrown types are not caught here.
    try {
        result = RunCommand(command);
    } catch (const EDatabaseError& error) {
        result = Fail(error.Message());
    } catch (const std::exception& error) {
        result = Fail(QStringLiteral("Команда прервана: ") + QString::fromLocal8Bit(error.what()));
    }
    FOut.flush();
    // A full disk or a closed pipe behind standard output: the listing did not arrive.
    if (FOut.status() != QTextStream::Ok) result = Fail(QStringLiteral("Результат не записан: стандартный вывод недоступен для записи."));
    // Flushed last, so a failure message written just above reaches the terminal.
    FErr.flush();
    return result;
}
