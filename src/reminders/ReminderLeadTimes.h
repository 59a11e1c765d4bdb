#pragma once

#include <QString>
#include <QStringList>
#include <iterator>

// How long before a job's start its reminder falls due; the pop-up snoozes by the same steps.
struct TReminderLeadTime {
    const char* Label;
    int Minutes;
};

inline constexpr TReminderLeadTime ReminderLeadTimes[] = {
    {"5 мин", 5}, {"15 мин", 15}, {"30 мин", 30}, {"1 час", 60}, {"2 часа", 120}, {"4 часа", 240}, {"12 часов", 720},
};

inline constexpr int ReminderLeadTimeCount = int(std::size(ReminderLeadTimes));

// The labels in table order, for combo boxes.
QStringList ReminderLeadTimeLabels();
