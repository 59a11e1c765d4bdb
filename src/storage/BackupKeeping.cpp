/*
 * Picks the copies a keeping rule lets go. The copies are sorted newest first, and three passes
 * mark the newest copy of each of the latest days, weeks and months that have one. Every unmarked
 * path is returned, newest first.
 */
#include "storage/BackupKeeping.h"

#include <QSet>
#include <algorithm>
#include <functional>

QStringList TBackupKeeping::CopiesToRemove(const QList<TBackupCopy>& copies) const {
    QList<TBackupCopy> newestFirst = copies;
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const TBackupCopy& a, const TBackupCopy& b) { return a.Taken > b.Taken; });
    QSet<QString> kept;
    // Walking from the newest, the first copy seen in a period is that period's newest.
    auto keepPerPeriod = [&](int periods, const std::function<qint64(const QDate&)>& periodOf) {
        QSet<qint64> seen;
        for (const TBackupCopy& copy : newestFirst) {
            // Each pass stops once it has marked the copies of that many periods, so a count of 0
            // marks nothing for that kind of period.
            if (seen.size() >= periods) break;
            const qint64 period = periodOf(copy.Taken.date());
            if (seen.contains(period)) continue;
            seen.insert(period);
            kept.insert(copy.Path);
        }
    };
    keepPerPeriod(Daily, [](const QDate& day) { return day.toJulianDay(); });
    // A week is named by the Julian day of its Monday, since dayOfWeek is 1 for Monday: a Thursday
    // at Julian day 100 gives 97.
    keepPerPeriod(Weekly, [](const QDate& day) { return day.toJulianDay() - (day.dayOfWeek() - 1); });
    keepPerPeriod(Monthly, [](const QDate& day) { return qint64(day.year()) * 12 + day.month(); });
    QStringList removed;
    for (const TBackupCopy& copy : newestFirst)
        if (!kept.contains(copy.Path)) removed << copy.Path;
    return removed;
}
