#pragma once

#include <QStringList>

#include "storage/DayCount.h"

// The period presets of the summary report, in the order of the list.
enum class TSummaryPreset { Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth, Custom };

// "Сегодня", "Вчера", "Неделя текущая", "Неделя прошлая", "Месяц текущий", "Месяц прошлый",
// "Произвольный", one per preset in enum order.
QStringList SummaryPresetTexts();

// First and last day of a preset seen from today; weeks run Monday to Sunday. Custom leaves the
// period as it was.
void ApplySummaryPreset(TSummaryPreset preset, TDateTime today, TDateTime& start, TDateTime& end);
