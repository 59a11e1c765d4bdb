#pragma once

#include <QString>

#include "storage/DayCount.h"

// A time below one day as a person types it into a field: "15:30", "15.30", "15,30", "1530", "930"
// (9:30), "9" or "09" (9:00), ":30" (0:30); spaces are ignored and an empty text is 00:00. An
// impossible time is refused with its reason in error (in the words the duration fields use) and
// 0 returned; it is never turned into another time ("2599" is not 00:25).
TDateTime ParseTypedTime(const QString& text, QString& error);
