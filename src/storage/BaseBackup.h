#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "storage/BackupCopy.h"
#include "storage/BackupKeeping.h"

// The automatic copies of one base file: taken online through the engine's backup API while other
// programs go on writing, checked with integrity_check before they count, kept by a rule, and
// restored the same way into the live base. Safe to use from a worker thread: every call opens
// connections of its own.
class TBaseBackup {
public:
    // folder empty: "backups" beside the base.
    explicit TBaseBackup(const QString& basePath, const QString& folder = QString());

    const QString& BasePath() const { return FBasePath; }
    const QString& Folder() const { return FFolder; }

    // The base's copies in the folder, newest first; with countJobs each one is opened and its jobs counted.
    QList<TBackupCopy> Copies(bool countJobs = false) const;
    // Whether a copy was taken on that day.
    bool HasCopyOn(const QDate& day) const;

    // Takes a copy named by the moment into the folder, or into target when given; checks it and
    // returns its path. On failure returns empty with the Russian reason in error, leaving no
    // partial file and the base untouched.
    QString Take(const QDateTime& now, QString& error, const QString& target = QString()) const;
    // Removes the copies the rule lets go; returns them.
    QStringList Prune(const TBackupKeeping& keeping) const;
    // Puts the copy's content into the base, after keeping the base as it is now as a copy of its
    // own. The base stays a valid base throughout: other programs that have it open read the
    // restored content from their next statement on.
    bool Restore(const QString& copyPath, const QDateTime& now, QString& error) const;

    // Whether a file is a whole base by integrity_check; error says why not.
    static bool Verify(const QString& path, QString& error);
    // The file name of a copy taken at that moment.
    QString CopyName(const QDateTime& taken) const;

private:
    QString FBasePath;
    QString FFolder;
};
