/*
 * Gives the reminder row its reset and copy behaviour; loading and saving are handed to the data
 * module.
 */
#include "model/ReminderObject.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TReminderObject::TReminderObject(TdmMain& data, int id) : TCustomObject(data, id) { TReminderObject::Clear(); }

// A cleared reminder has no text and no job, and falls due at the current moment.
void TReminderObject::Clear() {
    TextReminder.clear();
    DateTimeReminder = 0;
    FIDJob = 0;
    DateTimeReminder = TClock::Now();
}

void TReminderObject::Assign(const TCustomObject& source) {
    if (auto* other = dynamic_cast<const TReminderObject*>(&source)) {
        TextReminder = other->TextReminder;
        DateTimeReminder = other->DateTimeReminder;
        FIDJob = other->FIDJob;
    }
}

int TReminderObject::Load() { return FData.LoadReminder(*this); }

int TReminderObject::Save() { return FData.SaveReminder(*this); }
