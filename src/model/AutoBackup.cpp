/*
 * Decides when the open base gets an automatic copy and takes it. DueAtOpen must run before
 * DueAtExit: it stores the change mark that DueAtExit later compares, and a base skipped at open
 * keeps an empty mark, which makes DueAtExit return false.
 */
#include "model/AutoBackup.h"

#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/ProgramFolder.h"

TBaseBackup TAutoBackup::Backup() const {
    return TBaseBackup(TProgramFolder::ResolveBaseName(FData.Settings().GetDatabase()), FData.Settings().BackupFolder);
}

QString TAutoBackup::ContentMark() const {
    try {
        return FData.ChangeMark();
    } catch (const EDatabaseError&) {
        return QString();
    }
}

bool TAutoBackup::DueAtOpen() {
    FMark.clear();
    // A base that cannot be written is nobody's work of the day; a server keeps its own copies.
    if (!FData.IsConnected() || FData.IsReadOnly() || FData.IsServerBase()) return false;
    FMark = ContentMark();
    // A copy already dated today makes the open copy not due, though the mark above is still kept
    // for the exit check.
    return !Backup().HasCopyOn(DaysToDateTime(TClock::Now()).date());
}

bool TAutoBackup::DueAtExit() {
    if (!FData.IsConnected() || FData.IsReadOnly() || FMark.isEmpty()) return false;
    return ContentMark() != FMark;
}

QString TAutoBackup::TakeAndPrune(const TBaseBackup& backup, const TBackupKeeping& keeping, const QDateTime& now) {
    QString error;
    // An empty result from Take means the copy failed; pruning runs only after a copy was taken,
    // so a failure removes no older copy.
    if (backup.Take(now, error).isEmpty()) return error;
    backup.Prune(keeping);
    return QString();
}
