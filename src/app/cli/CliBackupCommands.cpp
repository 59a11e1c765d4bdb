/*
 * Runs "base backup", "base backups" and "base restore" for a base kept in a file. It refuses
 * unexpected options and server addresses, needs the base file to exist, then branches on the
 * second word.
 */
#include <QDir>
#include <QFileInfo>

#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "storage/BaseBackup.h"
#include "storage/Clock.h"
#include "storage/FileSizeText.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"
#include "storage/Prompt.h"

namespace {

TBaseBackup BackupOf(TdmMain& data) {
    return TBaseBackup(TProgramFolder::ResolveBaseName(data.Settings().GetDatabase()), data.Settings().BackupFolder);
}

}  // namespace

int TCommandLine::RunBaseBackup(TdmMain& data) {
    const QString action = FArgs.Word(1);
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (TPgConnection::IsServerAddress(data.Settings().GetDatabase()))
        return Fail(QStringLiteral("Копии базы на сервере снимает сам сервер (pg_dump), а в файл её переносит "
                                   "команда «zaro base copy»."));
    const TBaseBackup backup = BackupOf(data);
    if (!QFileInfo(backup.BasePath()).isFile()) return Fail(QStringLiteral("Файл не найден: ") + backup.BasePath());
    const QDateTime now = DaysToDateTime(TClock::Now());

    if (action == QLatin1String("backup")) {
        if (!CheckWordCount(3)) return 2;
        QString target = FArgs.Word(2);
        // A relative target is resolved against the current folder; with no target the copy goes
        // to the backup folder.
        if (!target.isEmpty()) target = QDir::current().absoluteFilePath(target);
        QString error;
        const QString copy = backup.Take(now, error, target);
        // An empty path from Take means failure, with the reason in error.
        if (copy.isEmpty()) return Fail(QStringLiteral("Резервная копия не сделана: ") + error);
        // A copy put elsewhere by hand is the user's own; the folder's copies follow the keeping rule.
        if (target.isEmpty()) backup.Prune(data.Settings().BackupKeeping);
        FOut << copy << '\n';
        return 0;
    }
    if (action == QLatin1String("backups")) {
        if (!CheckWordCount(2)) return 2;
        // One tab-separated line per copy: time taken, size, job count (or that it cannot be
        // read), path.
        for (const TBackupCopy& copy : backup.Copies(true)) {
            const QString jobs = copy.Jobs < 0 ? QStringLiteral("не читается")
                                               : QStringLiteral("дел: ") + QString::number(copy.Jobs);
            FOut << copy.Taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) << '\t' << FileSizeText(copy.Size)
                 << '\t' << jobs << '\t' << copy.Path << '\n';
        }
        return 0;
    }
    // restore
    if (!CheckWordCount(3) || FArgs.Word(2).isEmpty()) return Usage(QStringLiteral("base restore КОПИЯ"));
    const QString copy = QDir::current().absoluteFilePath(FArgs.Word(2));
    if (!QFileInfo(copy).isFile()) return Fail(QStringLiteral("Файл не найден: ") + copy);
    const QString question = QStringLiteral("Заменить базу %1 копией %2? Текущая база будет сохранена как копия.")
                                 .arg(backup.BasePath(), copy);
    // Anything but Yes, No being the default, cancels the restore; the message points to --yes.
    if (data.Prompt().Question(question, {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No, TMsgKind::Confirmation) !=
        TMsgButton::Yes)
        return Fail(QStringLiteral("Восстановление отменено (подтвердите его ключом --yes)."));
    QString error;
    if (!backup.Restore(copy, now, error)) return Fail(error);
    // On success only the base's path is printed.
    FOut << backup.BasePath() << '\n';
    return 0;
}
