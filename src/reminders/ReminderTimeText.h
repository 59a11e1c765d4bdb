#pragma once

#include <QString>

#include "storage/DayCount.h"

// "Через 15 минут", "2 часа назад" or "сейчас": how far the target moment is from now, in the
// largest whole unit.
QString ReminderRelativeText(TDateTime target, TDateTime now);
