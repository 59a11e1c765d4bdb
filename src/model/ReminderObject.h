/*
 * Declares the reminder record (its text, due moment and owning job id), overrides the record
 * hooks and names TFormReminder as its editor form.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// A reminder row: free-standing or belonging to a job.
class TReminderObject : public TCustomObject {
public:
    explicit TReminderObject(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormReminder"); }

    QString TextReminder;
    TDateTime DateTimeReminder = 0;
    int FIDJob = 0;
};
