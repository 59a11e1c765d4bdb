#pragma once

// Jobs for layout tests written as short texts, and layouts written back as texts.
//   "3 @09:30 ~ plan=1:00 fact=1:30 w=2 task project"
// id, then optionally: start time (@H:MM or @H:MM:SS), "~" for an approximate start, planned and spent
// time, importance weight, linked to a task, with a project.

#include <QStringList>
#include <vector>

#include "calendar/DayLayout.h"
#include "calendar/LayoutJob.h"
#include "storage/DayCount.h"

inline const TDateTime kTestDay = EncodeDate(2024, 3, 14);

inline TDateTime ParseTestTime(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    return EncodeTime(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

inline TLayoutJob ParseTestJob(const QString& text) {
    TLayoutJob job;
    job.JobDate = kTestDay;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    job.IDJob = tokens.value(0).toInt();
    for (const QString& token : tokens.mid(1)) {
        if (token.startsWith(QLatin1Char('@'))) job.TimePlanStart = ParseTestTime(token.mid(1));
        else if (token == QLatin1String("~")) job.TimePlanStartisPlan = true;
        else if (token.startsWith(QLatin1String("plan="))) job.TimePlanExecution = ParseTestTime(token.mid(5));
        else if (token.startsWith(QLatin1String("fact="))) job.TimeFactExecution = ParseTestTime(token.mid(5));
        else if (token.startsWith(QLatin1String("w="))) job.Weight = token.mid(2).toInt();
        else if (token == QLatin1String("task")) job.FIDTask = 100 + job.IDJob;
        else if (token == QLatin1String("project")) job.FidProject = 200 + job.IDJob;
    }
    return job;
}

inline std::vector<TLayoutJob> ParseTestJobs(const QStringList& texts) {
    std::vector<TLayoutJob> jobs;
    for (const QString& text : texts) jobs.push_back(ParseTestJob(text));
    return jobs;
}

// "1@09:00 2- ..." in box order; "-" marks a box without a place.
inline QString PlacesText(const TDayLayout& layout) {
    QStringList items;
    for (const TLayoutBox& box : layout.Boxes())
        items << (box.Placed ? QStringLiteral("%1@%2").arg(box.IDJob).arg(FormatClock(box.Start))
                             : QStringLiteral("%1-").arg(box.IDJob));
    return items.join(QLatin1Char(' '));
}

// "1:0/3 2:1/3 ..." in box order: lane and lane count.
inline QString LanesText(const TDayLayout& layout) {
    QStringList items;
    for (const TLayoutBox& box : layout.Boxes())
        items << QStringLiteral("%1:%2/%3").arg(box.IDJob).arg(box.Lane).arg(box.LaneCount);
    return items.join(QLatin1Char(' '));
}
