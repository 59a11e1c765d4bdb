#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

#include "storage/DayCount.h"

class TdmMain;

// Takes the next piece of the calendar file; false with a Russian reason when it cannot.
using TCalendarSink = std::function<bool(QByteArrayView bytes, QString* reason)>;

// Writes an iCalendar file of the jobs from `from` to `to` (repeat copies generated first, as the
// calendar shows them) and of every yearly event. Each job and event keeps its UID from export to
// export, so a calendar importing the file again updates its items instead of adding new ones.
// False with a Russian reason when the base or the sink failed; the sink may then hold a part.
bool WriteCalendar(TdmMain& data, TDateTime from, TDateTime to, const TCalendarSink& sink, QString* reason);

// The calendar as a file at path: written under a temporary name beside it and put in place only
// when complete, so a failure leaves an earlier file of that name as it was.
bool ExportCalendarFile(TdmMain& data, TDateTime from, TDateTime to, const QString& path, QString* reason);

// "ZARO 01.03.2027-31.03.2027.ics".
QString CalendarFileName(TDateTime from, TDateTime to);
