#pragma once

#include <QString>

#include "storage/DayCount.h"

// One due reminder as the data module keeps it for the pop-up.
struct TReminder {
    TDateTime FTime = 0;
    int FReminderId = 0;
    QString FCaption;
};
