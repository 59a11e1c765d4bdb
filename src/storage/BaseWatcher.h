#pragma once

#include <QObject>
#include <QString>

#include "storage/BaseChanges.h"

class TFormBaseData;

// Follows what other programs change in the open base. A server base announces each commit, heard
// as it comes; a file is looked at on every Check (a window runs it every second or two). Check
// also notices a server connection gone and connects again. This program's own writes are never
// reported: they were shown when made.
class TBaseWatcher : public QObject {
    Q_OBJECT
public:
    explicit TBaseWatcher(TFormBaseData& data, QObject* parent = nullptr);

    void Check();

    // The change messages of the tables changed, as the windows receive them for their own saves.
    static void BroadcastChanges(const TBaseChanges& changes);

Q_SIGNALS:
    // Another program committed these changes.
    void Changed(const TBaseChanges& changes);
    // The server base's connection went (lost true) or came back (false).
    void LinkChanged(bool lost);

private:
    // Starts over on a newly opened or connected base: its mark read, its announcements heard.
    void Arm();
    void Heard(int serial, const QString& text);

    TFormBaseData& FData;
    int FSerial = -1;
    bool FListening = false;
    QString FMark;
};
