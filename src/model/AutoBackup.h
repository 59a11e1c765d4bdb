#pragma once

#include <QDateTime>
#include <QString>

#include "storage/BaseBackup.h"

class TdmMain;

// The open base's automatic copies: one when it opens, unless the day already has one, and one on
// exit when the base changed since the last copy this program saw.
class TAutoBackup {
public:
    explicit TAutoBackup(TdmMain& data) : FData(data) {}

    // The copies of the open base, by the settings.
    TBaseBackup Backup() const;
    // Whether a copy is due now that the base is open; notes what the base holds.
    bool DueAtOpen();
    // Whether the base changed since the copy at open, or since it opened when no copy was due.
    bool DueAtExit();
    // Takes a copy and lets the older ones go by the rule; empty on success, else the reason.
    static QString TakeAndPrune(const TBaseBackup& backup, const TBackupKeeping& keeping, const QDateTime& now);

private:
    // Moves with every commit of this connection and of any other.
    QString ContentMark() const;

    TdmMain& FData;
    QString FMark;
};
