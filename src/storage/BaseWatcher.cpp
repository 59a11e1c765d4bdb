#include "storage/BaseWatcher.h"

#include "storage/ChangeMessages.h"
#include "storage/DatabaseError.h"
#include "storage/FormBaseData.h"

TBaseWatcher::TBaseWatcher(TFormBaseData& data, QObject* parent) : QObject(parent), FData(data) {
    // Armed as the base opens, so that no change made before the first check goes unseen.
    connect(&data, &TFormBaseData::Connected, this, &TBaseWatcher::Arm);
    if (FData.IsConnected()) Arm();
}

void TBaseWatcher::Arm() {
    FSerial = FData.ConnectionSerial();
    FMark.clear();
    const int serial = FSerial;
    try {
        FListening = FData.ListenForChanges([this, serial](const QString& text) { Heard(serial, text); });
        if (!FListening) FMark = FData.OthersChangeMark();
    } catch (const EDatabaseError&) {
        FListening = false;
    }
}

void TBaseWatcher::Heard(int serial, const QString& text) {
    // An announcement heard on a connection since replaced is not this base's any more.
    if (serial != FData.ConnectionSerial() || !FData.IsConnected()) return;
    Q_EMIT Changed(TBaseChanges::FromText(text));
}

void TBaseWatcher::Check() {
    // A transaction left open by a waiting question is not disturbed.
    if (!FData.IsConnected() || FData.InTransaction()) return;
    if (FData.IsLinkLost()) {
        if (!FData.Reconnect()) return;
        Arm();
        Q_EMIT LinkChanged(false);
        // What others did meanwhile is not known.
        Q_EMIT Changed(TBaseChanges::Everything());
        return;
    }
    if (FSerial != FData.ConnectionSerial()) {
        Arm();
        return;
    }
    if (FData.IsServerBase()) {
        if (!FData.CheckLink()) {
            Q_EMIT LinkChanged(true);
            return;
        }
        // A server that does not deliver announcements is looked at as a file would be.
        if (FListening) return;
    }
    try {
        const QString mark = FData.OthersChangeMark();
        if (mark == FMark) return;
        FMark = mark;
    } catch (const EDatabaseError&) {
        return;
    }
    Q_EMIT Changed(TBaseChanges::Everything());
}

void TBaseWatcher::BroadcastChanges(const TBaseChanges& changes) {
    // Jobs show their place, kind and importance, and their series make new jobs; a job's
    // reminder is part of it.
    const bool jobs = changes.Touches(QStringLiteral("Job")) || changes.Touches(QStringLiteral("Periodicity")) ||
                      changes.Touches(QStringLiteral("JobPlace")) || changes.Touches(QStringLiteral("KindJob")) ||
                      changes.Touches(QStringLiteral("Importance"));
    if (jobs) BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    if (changes.Touches(QStringLiteral("Task")) || changes.Touches(QStringLiteral("Importance")))
        BroadcastToForms(WM_TASK_CHANGED, 0, CHANGE_SAVED);
    if (jobs || changes.Touches(QStringLiteral("Reminder"))) BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    if (changes.Touches(QStringLiteral("Person"))) BroadcastToForms(WM_PERSON_CHANGED, 0, CHANGE_SAVED);
    if (changes.Touches(QStringLiteral("Project"))) BroadcastToForms(WM_PROJECT_CHANGED, 0, CHANGE_SAVED);
    if (changes.Touches(QStringLiteral("Customer"))) BroadcastToForms(WM_CUSTOMER_CHANGED, 0, CHANGE_SAVED);
}
