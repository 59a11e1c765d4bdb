/*
 * Calendar event record: Clear resets it to an unnamed event dated today, Assign copies another
 * event's fields, and Load and Save hand the record to the data module.
 */
#include "model/CalendarEvent.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TCalendarEvent::TCalendarEvent(TdmMain& data, int id) : TCustomObject(data, id) { TCalendarEvent::Clear(); }

void TCalendarEvent::Clear() {
    YearEvent = 0;
    MonthEvent = 0;
    DayEvent = 0;
    NameEvent.clear();
    TypeofEvent = 0;
    // The zeros above give way to today's date, so a new or cleared event starts on today.
    const QDate today = DaysToDate(TClock::Today());
    YearEvent = today.year();
    MonthEvent = today.month();
    DayEvent = today.day();
}

void TCalendarEvent::Assign(const TCustomObject& source) {
    // A source of another record class is ignored and leaves this event unchanged.
    if (auto* other = dynamic_cast<const TCalendarEvent*>(&source)) {
        YearEvent = other->YearEvent;
        MonthEvent = other->MonthEvent;
        DayEvent = other->DayEvent;
        NameEvent = other->NameEvent;
        TypeofEvent = other->TypeofEvent;
    }
}

int TCalendarEvent::Load() { return FData.LoadEvent(*this); }

int TCalendarEvent::Save() { return FData.SaveEvent(*this); }
