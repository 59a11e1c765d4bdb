#pragma once

#include <QString>
#include <QTemporaryFile>

// A temporary file in the target's folder that takes the target's place only when committed;
// until then, and when anything fails, the target stays as it was and the temporary file goes.
class TExportFileTarget {
public:
    explicit TExportFileTarget(const QString& path);

    // Creates the temporary file; false with a Russian reason when the folder takes no new file.
    bool Create(QString* reason);
    QString TemporaryPath() const { return FTemporary.fileName(); }
    // Replaces the target with the temporary file in one step, keeping an earlier file's rights.
    bool Commit(QString* reason);

private:
    QString FPath;
    QTemporaryFile FTemporary;
};
