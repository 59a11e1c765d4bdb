/*
 * Handles the "base" command family. "path", "import", "copy" and the backup words are each sent
 * to their own handler. A bare "create" makes a new base, opens it, fills demo data when asked,
 * writes a default settings file and prints the new base's address.
 */
#include "app/cli/CommandLine.h"
#include "model/DemoBase.h"
#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/DefaultIni.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"

int TCommandLine::RunBase(TdmMain& data) {
    // "path" prints the configured base's address only when no word follows it; "base path x"
    // falls through to the usage line.
    if (FArgs.Word(1) == QLatin1String("path") && FArgs.Words().size() == 2) {
        FOut << TPgConnection::DisplayAddress(TProgramFolder::ResolveBaseName(data.Settings().GetDatabase())) << '\n';
        return 0;
    }
    if (FArgs.Word(1) == QLatin1String("import")) return RunBaseImport(data);
    if (FArgs.Word(1) == QLatin1String("copy")) return RunBaseCopy();
    // The three backup words share one handler, which tells them apart itself.
    if (QStringList{QStringLiteral("backup"), QStringLiteral("backups"), QStringLiteral("restore")}.contains(FArgs.Word(1)))
        return RunBaseBackup(data);
    // Anything but a bare "create" gets the full usage line.
    if (FArgs.Word(1) != QLatin1String("create") || FArgs.Words().size() != 2)
        return Usage(QStringLiteral("base create [--demo] | base path | base import СТАРАЯ.mdb [НОВАЯ] | "
                                    "base copy ОТКУДА КУДА | base backup [ФАЙЛ] | base backups | base restore КОПИЯ"));
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "demo"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    const QString name = data.Settings().GetDatabase();
    // Demo data is written through the opened base, so the base must be created and then opened
    // first.
    if (!data.CreateBase(name)) return 1;
    if (!OpenBase(data)) return 1;
    if (FArgs.Flag(QStringLiteral("demo"))) {
        try {
            FillDemoBase(data);
        } catch (const EDatabaseError& error) {
            return Fail(QStringLiteral("Демонстрационные данные не записаны: ") + error.Message());
        }
    }
    // A settings file that cannot be written is only a warning: the command still prints the
    // address and returns 0.
    if (!WriteDefaultIni())
        FErr << QStringLiteral("Файл настроек %1 не записан.\n").arg(data.Settings().GetIniFileName());
    FOut << TPgConnection::DisplayAddress(TProgramFolder::ResolveBaseName(name)) << '\n';
    return 0;
}
