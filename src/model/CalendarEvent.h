/*
 * Declares the calendar event record, with day, month and year fields, a name and a type byte,
 * loaded and saved through the data module and edited in the TFormEditEvent window.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// A yearly calendar event.
class TCalendarEvent : public TCustomObject {
public:
    explicit TCalendarEvent(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormEditEvent"); }

    int YearEvent = 0;
    int MonthEvent = 0;
    int DayEvent = 0;
    QString NameEvent;
    qint8 TypeofEvent = 0;
};
