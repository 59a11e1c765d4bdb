#pragma once

#include <QString>

#include "storage/DayCount.h"

// Something that happens at a moment.
struct TEvent {
    TDateTime FTime = 0;
};

// One due reminder as the data module keeps it for the pop-up.
struct TReminder : TEvent {
    int FReminderId = 0;
    QString FCaption;
};
