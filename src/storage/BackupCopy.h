#pragma once

#include <QDateTime>
#include <QString>

// One verified copy of a base in its backup folder.
struct TBackupCopy {
    QString Path;
    // When it was taken, read from its name (local time).
    QDateTime Taken;
    qint64 Size = 0;
    // How many jobs it holds; -1 when not counted or unreadable.
    qint64 Jobs = -1;
};
