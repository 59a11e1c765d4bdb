/*
 * Takes, lists, checks, prunes and restores file copies of one SQLite base through raw connections
 * that TRawBase closes when it leaves scope. Take pages the base into a .partial file with the
 * backup API, checks it with Verify, syncs it and renames it, so only checked files get a copy's
 * name. Copies finds copies by that name pattern and reads their moment back from it, and
 * HasCopyOn and Prune build on that list. Restore keeps the current base through Take first, then
 * pages a verified copy into the live base.
 */
#include "storage/BaseBackup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <filesystem>

#include "storage/DatabaseError.h"
#include "storage/SqlFunctions.h"
#include "storage/SyncToDisk.h"

namespace {

// CopyName writes this format and the pattern in Copies expects exactly its digit layout, so the
// two must change together.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// A raw connection that closes itself.
struct TRawBase {
    sqlite3* Db = nullptr;
    ~TRawBase() { sqlite3_close_v2(Db); }
    QString Error(int code) const {
        // With no handle, the code's generic text from sqlite3_errstr stands in for the
        // connection's message.
        return EDatabaseError::RussianText(code, QString::fromUtf8(Db ? sqlite3_errmsg(Db) : sqlite3_errstr(code)));
    }
};

int OpenRaw(TRawBase& base, const QString& path, int flags) {
    // SQLite may hand back a handle even when opening fails; it stays in base, so the destructor
    // closes it and Error can read its message.
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &base.Db, flags, nullptr);
    if (code != SQLITE_OK) return code;
    // Extended codes keep details such as the kind of I/O failure; Take masks them back to primary
    // codes.
    sqlite3_extended_result_codes(base.Db, 1);
    // A statement waits up to 10 seconds for another program's lock before it reports busy.
    sqlite3_busy_timeout(base.Db, 10000);
    // The Russian collation of the names' indexes is needed to read and check them.
    return RegisterSqlFunctions(base.Db) ? SQLITE_OK : SQLITE_ERROR;
}

// The first column of every row of a statement, or empty with the code in failure.
QStringList Column(sqlite3* db, const char* sql, int& failure) {
    QStringList rows;
    sqlite3_stmt* statement = nullptr;
    failure = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int code = failure;
    // A failed prepare skips the loop, since failure is then not SQLITE_OK; stepping otherwise
    // goes on while rows come, and ends on DONE or on an error code.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // Only a step error is written here, so the code of a failed prepare stays as it was.
    if (failure == SQLITE_OK && code != SQLITE_DONE) failure = code;
    sqlite3_finalize(statement);
    return rows;
}

// Copies every page of from into to in one step, so that the copy is one moment of the base. A
// writer of another program holding the base a moment is waited for.
int CopyPages(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_extended_errcode(to);
    int code = SQLITE_OK;
    // Up to 300 attempts 100 ms apart, about 30 seconds in all, before a busy or locked code is
    // returned.
    for (int attempt = 0; attempt < 300; ++attempt) {
        // A step of -1 copies all remaining pages at once, so the copy holds a single moment; a
        // busy or locked step is retried whole.
        code = sqlite3_backup_step(backup, -1);
        if (code != SQLITE_BUSY && code != SQLITE_LOCKED) break;
        QThread::msleep(100);
    }
    const int finished = sqlite3_backup_finish(backup);
    // A copy that reached DONE takes finish's code, SQLITE_OK on success, so callers test for
    // SQLITE_OK; an earlier failure keeps its own code.
    if (code == SQLITE_DONE) code = finished;
    return code;
}

bool SameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a path that does not exist, so two missing paths compare
    // equal.
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// Both paths are made absolute here, so later calls do not depend on the current directory.
TBaseBackup::TBaseBackup(const QString& basePath, const QString& folder)
    : FBasePath(QFileInfo(basePath).absoluteFilePath()),
      FFolder(folder.isEmpty() ? QFileInfo(basePath).absoluteDir().filePath(QStringLiteral("backups"))
                               : QDir(folder).absolutePath()) {}

QString TBaseBackup::CopyName(const QDateTime& taken) const {
    // completeBaseName keeps everything before the last dot, so a base named a.b.db gives copies
    // named a.b_, then the moment, then .zaro.
    return QFileInfo(FBasePath).completeBaseName() + QLatin1Char('_') + taken.toString(kTimeFormat) +
           QStringLiteral(".zaro");
}

QList<TBackupCopy> TBaseBackup::Copies(bool countJobs) const {
    // The pattern is anchored to the base's own name, so copies of other bases in the same folder
    // are skipped. The optional _N matches the numbered names Take gives within one second; the
    // damaged-base names Restore writes do not match.
    const QRegularExpression pattern(QLatin1Char('^') +
                                     QRegularExpression::escape(QFileInfo(FBasePath).completeBaseName()) +
                                     QStringLiteral("_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:_\\d+)?\\.zaro$"));
    QList<TBackupCopy> copies;
    for (const QFileInfo& file : QDir(FFolder).entryInfoList({QStringLiteral("*.zaro")}, QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(file.fileName());
        if (!match.hasMatch()) continue;
        TBackupCopy copy;
        copy.Path = file.absoluteFilePath();
        // Read in local time, as the name was written; digits that make no real moment give an
        // invalid time and the file is skipped.
        copy.Taken = QDateTime::fromString(match.captured(1), kTimeFormat);
        if (!copy.Taken.isValid()) continue;
        copy.Size = file.size();
        if (countJobs) {
            // Each copy gets its own read-only connection, closed at the end of the iteration; a
            // file that cannot be read or counted keeps Jobs at -1.
            TRawBase base;
            int failure = OpenRaw(base, copy.Path, SQLITE_OPEN_READONLY);
            if (failure == SQLITE_OK) {
                const QStringList count = Column(base.Db, "select count(*) from Job", failure);
                if (failure == SQLITE_OK && !count.isEmpty()) copy.Jobs = count.first().toLongLong();
            }
        }
        copies << copy;
    }
    std::sort(copies.begin(), copies.end(), [](const TBackupCopy& a, const TBackupCopy& b) {
        // Copies of the same second are ordered by path, descending.
        return a.Taken != b.Taken ? a.Taken > b.Taken : a.Path > b.Path;
    });
    return copies;
}

bool TBaseBackup::HasCopyOn(const QDate& day) const {
    for (const TBackupCopy& copy : Copies())
        if (copy.Taken.date() == day) return true;
    return false;
}

bool TBaseBackup::Verify(const QString& path, QString& error) {
    TRawBase base;
    int failure = OpenRaw(base, path, SQLITE_OPEN_READONLY);
    QStringList answer;
    // A whole file gives exactly one row, ok; otherwise each row describes a problem.
    if (failure == SQLITE_OK) answer = Column(base.Db, "pragma integrity_check", failure);
    if (failure != SQLITE_OK) {
        error = base.Error(failure);
        return false;
    }
    if (answer != QStringList{QStringLiteral("ok")}) {
        error = QStringLiteral("Файл повреждён: ") + answer.mid(0, 3).join(QStringLiteral("; "));
        return false;
    }
    // A sound SQLite file without a Job table fails to prepare here and is refused.
    Column(base.Db, "select count(*) from Job", failure);
    if (failure != SQLITE_OK) {
        error = QStringLiteral("Это не база ZARO: ") + path;
        return false;
    }
    return true;
}

QString TBaseBackup::Take(const QDateTime& now, QString& error, const QString& target) const {
    error.clear();
    QString finalPath = target;
    if (finalPath.isEmpty()) {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(FFolder)) {
            error = QStringLiteral("Не удалось создать папку копий: ") + FFolder;
            return QString();
        }
        // When that name exists, chopped(5) drops .zaro and _2, _3 and so on are tried until a
        // free name is found.
        finalPath = QDir(FFolder).filePath(CopyName(now));
        // Two copies in one second get a number.
        for (int number = 2; QFileInfo::exists(finalPath); ++number)
            finalPath = QDir(FFolder).filePath(CopyName(now).chopped(5) + QStringLiteral("_%1.zaro").arg(number));
    } else if (QFileInfo::exists(finalPath)) {
        // A given target is never overwritten.
        error = EDatabaseError::FileErrorText(EEXIST, finalPath);
        return QString();
    } else if (SameFile(QFileInfo(finalPath).absolutePath(), QFileInfo(FBasePath).absolutePath()) &&
               QFileInfo(finalPath).fileName() == QFileInfo(FBasePath).fileName()) {
        // Reached when the target's folder is canonically the base's folder and the file names are
        // equal, so another spelling of the folder is still refused.
        error = QStringLiteral("Копия не может заменить саму базу.");
        return QString();
    }
    // The .partial name does not end in .zaro, so Copies never lists an unfinished copy.
    const QString partial = finalPath + QStringLiteral(".partial");
    // A leftover of an earlier run is removed, so the copy starts from a new file.
    QFile::remove(partial);
    auto fail = [&](const QString& reason) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        error = reason;
        return QString();
    };
    if (!QFileInfo(FBasePath).isFile()) return fail(QStringLiteral("Файл не найден: ") + FBasePath);
    {
        // The block closes both connections before Verify reopens the partial file and before the
        // rename.
        TRawBase source;
        int code = OpenRaw(source, FBasePath, SQLITE_OPEN_READWRITE);
        if (code != SQLITE_OK) return fail(source.Error(code));
        TRawBase copy;
        code = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy.Db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK) code = CopyPages(copy.Db, source.Db);
        if (code != SQLITE_OK) {
            // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE (778) &
            // 0xff gives SQLITE_IOERR (10). Disk full, I/O and open failures are read from the
            // copy's handle, disk full as ENOSPC on the partial file; any other code is read from
            // the source.
            const int disk = code & 0xff;
            if (disk == SQLITE_FULL || disk == SQLITE_IOERR || disk == SQLITE_CANTOPEN)
                return fail(disk == SQLITE_FULL ? EDatabaseError::FileErrorText(ENOSPC, partial) : copy.Error(code));
            return fail(source.Error(code));
        }
        // The copy stands alone: no write-ahead log beside it.
        int failure = SQLITE_OK;
        // Setting the delete journal mode leaves the copy as a single file, whatever mode the
        // source uses.
        const QStringList mode = Column(copy.Db, "pragma journal_mode=delete", failure);
        if (failure != SQLITE_OK) return fail(copy.Error(failure));
    }
    QString damage;
    // A copy that fails the check goes through fail, which removes the partial file.
    if (!Verify(partial, damage)) return fail(QStringLiteral("Копия не прошла проверку и удалена. ") + damage);
    std::error_code code;
    // The data is synced before the rename, so the final name only ever names content already on
    // disk.
    if (const int failure = SyncToDisk(partial)) code.assign(failure, std::generic_category());
    // The partial file sits beside finalPath, so the rename stays within one folder.
    if (!code) std::filesystem::rename(QFile::encodeName(partial).constData(), QFile::encodeName(finalPath).constData(), code);
    if (code) return fail(EDatabaseError::FileErrorText(code.value(), finalPath));
    // Syncing the folder records the rename itself; by now the copy already stands under its final
    // name.
    SyncToDisk(QFileInfo(finalPath).absolutePath());
    return finalPath;
}

QStringList TBaseBackup::Prune(const TBackupKeeping& keeping) const {
    QStringList removed;
    // Only files that match the copy pattern are considered; a path that cannot be removed is left
    // out of the result.
    for (const QString& path : keeping.CopiesToRemove(Copies()))
        if (QFile::remove(path)) removed << path;
    return removed;
}

bool TBaseBackup::Restore(const QString& copyPath, const QDateTime& now, QString& error) const {
    error.clear();
    if (SameFile(copyPath, FBasePath)) {
        error = QStringLiteral("Копия не может заменить саму базу.");
        return false;
    }
    QString damage;
    // The copy is checked before anything is kept or written.
    if (!Verify(copyPath, damage)) {
        error = QStringLiteral("Копия не восстановлена: ") + damage;
        return false;
    }
    // The base as it is now is kept first; a damaged one too, only then not as a verified copy.
    QString kept;
    // The kept copy is named from the same moment. When Take fails, for example on a damaged base,
    // a plain file copy with a damaged-base suffix is written instead; Copies does not list it, so
    // Prune never removes it.
    if (Take(now, kept).isEmpty()) {
        const QString damaged = QDir(FFolder).filePath(CopyName(now).chopped(5) + QStringLiteral("_повреждена.zaro"));
        // QFile::copy does not overwrite, so an earlier file of that name is removed first.
        if (!QDir().mkpath(FFolder) || (QFile::exists(damaged) && !QFile::remove(damaged)) ||
            !QFile::copy(FBasePath, damaged)) {
            // kept holds Take's own reason for failing.
            error = QStringLiteral("Текущая база не сохранена, восстановление отменено: ") + kept;
            return false;
        }
    }
    TRawBase base;
    // The copy's pages are written through a new connection to the live base, so other programs
    // keep their connections and read the restored pages.
    int code = OpenRaw(base, FBasePath, SQLITE_OPEN_READWRITE);
    TRawBase copy;
    if (code == SQLITE_OK) code = OpenRaw(copy, copyPath, SQLITE_OPEN_READONLY);
    if (code == SQLITE_OK) code = CopyPages(base.Db, copy.Db);
    if (code != SQLITE_OK) {
        error = QStringLiteral("База не восстановлена: ") + base.Error(code);
        return false;
    }
    return true;
}
