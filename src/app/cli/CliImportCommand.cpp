/*
 * Runs "base import": converts an old base file into a new base file, prints the import's report
 * and makes the new base the current one in the saved settings.
 */
#include <QDir>

#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "storage/OldBaseImport.h"
#include "storage/OldBaseImportReport.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"

int TCommandLine::RunBaseImport(TdmMain& data) {
    if (FArgs.Words().size() < 3) return Usage(QStringLiteral("base import СТАРАЯ.mdb [НОВАЯ]"));
    if (!CheckWordCount(4)) return 2;
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    // A server address as the target is refused before any work is done, and the message points to
    // the copy command instead.
    if (TPgConnection::IsServerAddress(FArgs.Word(3)))
        return Fail(QStringLiteral("Старая база переносится в файл; на сервер его затем переносит команда "
                                   "«zaro base copy ФАЙЛ АДРЕС»."));
    // Both paths are resolved against the current folder. Without a fourth word the new path stays
    // empty and is passed to TOldBaseImport::Run as it is.
    const QString oldPath = QDir::current().absoluteFilePath(FArgs.Word(2));
    const QString newPath =
        FArgs.Word(3).isEmpty() ? QString() : QDir::current().absoluteFilePath(FArgs.Word(3));
    TOldBaseImport import(data.Prompt());
    const TOldBaseImportResult result = import.Run(oldPath, newPath);
    // On failure the settings are left as they were.
    if (!result.Ok) return Fail(result.Error);
    for (const QString& line : OldBaseImportReport(result)) FOut << line << '\n';
    // As the window's open command does, the new base becomes the one the program works with.
    data.Settings().SetDatabase(TProgramFolder::StoredBaseName(result.NewBasePath));
    data.Settings().Save();
    return 0;
}
