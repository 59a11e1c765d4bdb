#pragma once

#include <QList>
#include <QStringList>

#include "storage/BackupCopy.h"

// How many copies stay: the newest copy of each of the latest Daily days, Weekly weeks and
// Monthly months that have a copy. A copy kept for one reason also counts for the others.
struct TBackupKeeping {
    int Daily = 7;
    int Weekly = 4;
    int Monthly = 12;

    // The paths of the copies the rule lets go, from copies in any order.
    QStringList CopiesToRemove(const QList<TBackupCopy>& copies) const;
};
