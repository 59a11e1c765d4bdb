#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/OldBaseImportResult.h"

class TPrompt;

// Turns a base of the old program (a Jet .mdb file) into a new base. The old file is read only by
// the separate reader program, whose crash, hang or garbage ends the import with a message; the
// new base is written under a hidden temporary name beside the target and put in place only when
// complete and checked, replacing an existing file only after the user's yes. On any failure
// nothing is left behind. Runs the reader's output through the event loop, so a window stays alive.
class TOldBaseImport : public QObject {
    Q_OBJECT
public:
    explicit TOldBaseImport(TPrompt& prompt, QObject* parent = nullptr);

    // The reader beside the running program.
    static QString DefaultReaderPath();
    // The old file's name with the base extension, in the same folder.
    static QString DefaultNewBasePath(const QString& oldPath);
    static QString DamagedMessage(const QString& oldPath);

    // Another reader program (for tests): run as program, arguments..., old file.
    void SetReader(const QString& program, const QStringList& arguments = {});
    // The reader every import made afterwards starts with; an empty program restores the one
    // beside the running program. For tests of the callers.
    static void SetDefaultReaderForTest(const QString& program, const QStringList& arguments = {});
    // Ends the reader when it writes nothing for idleMs or runs past totalMs.
    void SetTimeLimits(int idleMs, int totalMs);
    // Ends the reader when its output passes this many bytes (0: from the old file's size).
    void SetOutputLimit(qint64 bytes) { FOutputLimit = bytes; }

    // Called as tables start and rows come: the old table's name and its rows so far.
    std::function<void(const QString& table, qint64 rows)> Progress;

    TOldBaseImportResult Run(const QString& oldPath, const QString& newPath);

public Q_SLOTS:
    // Stops a running import; it ends as cancelled with nothing written.
    void Cancel();

Q_SIGNALS:
    void CancelRequested();

private:
    TPrompt& FPrompt;
    QString FProgram;
    QStringList FArguments;
    int FIdleMs = 30000;
    int FTotalMs = 30 * 60 * 1000;
    qint64 FOutputLimit = 0;
    bool FCancelled = false;
};
