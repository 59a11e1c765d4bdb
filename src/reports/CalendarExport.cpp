/*
 * Writes the jobs of a date range, plus the yearly events, as an iCalendar stream. WriteCalendar
 * extends the repeat series to the end date, opens both queries and passes the header, each job,
 * each non-empty event and the closing line to a sink in that order, stopping at the first piece
 * that fails. ExportCalendarFile supplies a sink that writes into TExportFileTarget's temporary
 * file, syncs it to disk and only then commits the target. Every failure returns false with a
 * reason in the out parameter.
 */
#include "reports/CalendarExport.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <unistd.h>

#include "model/DmMain.h"
#include "reports/CalendarBaseId.h"
#include "reports/CalendarExportItems.h"
#include "reports/ExportFileTarget.h"
#include "reports/ExportFileText.h"
#include "storage/DatabaseError.h"
#include "storage/MyQuery.h"
#include "storage/Schema.h"

namespace {

// Only jobs whose JobDate lies between the two day values, both ends included, are selected. The
// order by date, start time and id keeps the output in the same order for the same data.
const QString kJobs = QStringLiteral(
    "select Job.IDJob, Job.JobDate, Job.PlanJob, Job.PlanJobDescription, Job.TimePlanStart, "
    "Job.TimePlanExecution, Job.TimeFactExecution, Job.Completed, JobPlace.NameJobPlace, KindJob.NameKindJob "
    "from Job left join JobPlace on Job.FIDJobPlace=JobPlace.IDJobPlace "
    "left join KindJob on Job.FIDKindJob=KindJob.IDKindJob "
    "where Job.JobDate between ? and ? order by Job.JobDate, Job.TimePlanStart, Job.IDJob");

// Events are read with no date filter; each one goes to CalendarEventText.
const QString kEvents =
    QStringLiteral("select IDEvent, NameEvent, DayEvent, MonthEvent, YearEvent from Events order by IDEvent");

// Every header line ends in CRLF, as iCalendar requires, and the program version goes into PRODID.
QByteArray Header() {
    return QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ZARO//ZARO ") + kProgramVersion.toUtf8() +
           QByteArrayLiteral("//RU\r\nCALSCALE:GREGORIAN\r\nX-WR-CALNAME:ZARO\r\n");
}

TCalendarJob JobOf(const TMyQuery& row) {
    TCalendarJob job;
    job.Id = row.AsInteger(QStringLiteral("IDJob"));
    job.Date = row.AsFloat(QStringLiteral("JobDate"));
    job.Title = row.AsString(QStringLiteral("PlanJob"));
    job.Details = row.AsString(QStringLiteral("PlanJobDescription"));
    job.Place = row.AsString(QStringLiteral("NameJobPlace"));
    job.Category = row.AsString(QStringLiteral("NameKindJob"));
    // Timed depends only on whether TimePlanStart is null. The zero in the max keeps Duration at
    // or above 0; for example, 0.5 planned and 0.75 spent gives 0.75.
    job.Timed = !row.IsNull(QStringLiteral("TimePlanStart"));
    job.Start = row.AsFloat(QStringLiteral("TimePlanStart"));
    // As long as the day column draws it: the planned or, when longer, the spent time.
    job.Duration = std::max({row.AsFloat(QStringLiteral("TimePlanExecution")),
                             row.AsFloat(QStringLiteral("TimeFactExecution")), 0.0});
    job.Completed = row.AsBoolean(QStringLiteral("Completed"));
    return job;
}

TCalendarYearlyEvent EventOf(const TMyQuery& row) {
    TCalendarYearlyEvent event;
    event.Id = row.AsInteger(QStringLiteral("IDEvent"));
    event.Name = row.AsString(QStringLiteral("NameEvent"));
    event.Day = row.AsInteger(QStringLiteral("DayEvent"));
    event.Month = row.AsInteger(QStringLiteral("MonthEvent"));
    event.Year = row.AsInteger(QStringLiteral("YearEvent"));
    return event;
}

}  // namespace

bool WriteCalendar(TdmMain& data, TDateTime from, TDateTime to, const TCalendarSink& sink, QString* reason) {
    // The repeat series must reach the end of the range first, or jobs not yet created would be
    // left out; in that case the export stops with the horizon error.
    if (!data.ExtendSeriesHorizon(to)) {
        *reason = QStringLiteral("повторяющиеся дела не созданы, календарь был бы неполным: ") + data.HorizonError();
        return false;
    }
    std::unique_ptr<TMyQuery> jobs, events;
    QString domain;
    // The id and both queries are fetched before anything goes to the sink, so a database error
    // leaves the sink untouched.
    try {
        domain = CalendarBaseId(data);
        jobs = data.OpenSQL(kJobs, {DateOf(from), DateOf(to)});
        events = data.OpenSQL(kEvents);
    } catch (const EDatabaseError& error) {
        *reason = error.Message();
        return false;
    }
    // One UTC stamp is shared by every item of this export.
    const QDateTime stamp = QDateTime::currentDateTimeUtc();
    if (!sink(Header(), reason)) return false;
    for (jobs->First(); !jobs->Eof(); jobs->Next())
        if (!sink(CalendarJobText(JobOf(*jobs), domain, stamp), reason)) return false;
    for (events->First(); !events->Eof(); events->Next()) {
        const QByteArray text = CalendarEventText(EventOf(*events), domain, stamp);
        if (!text.isEmpty() && !sink(text, reason)) return false;
    }
    return sink(QByteArrayLiteral("END:VCALENDAR\r\n"), reason);
}

bool ExportCalendarFile(TdmMain& data, TDateTime from, TDateTime to, const QString& path, QString* reason) {
    TExportFileTarget target(path);
    if (!target.Create(reason)) return false;
    QFile file(target.TemporaryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *reason = QStringLiteral("нельзя создать временный файл");
        return false;
    }
    // Items are gathered into pieces of 64 KiB: a write of its own for each would cost more than
    // making it. The file itself stays unbuffered, so a failed write still tells its reason.
    QByteArray pending;
    // A flush succeeds only when the whole buffer goes out in one write. A short write reports the
    // errno reason, and the buffer is cleared only on success.
    const auto flush = [&file, &pending](QString* why) {
        if (file.write(pending) == pending.size()) {
            pending.clear();
            return true;
        }
        *why = QStringLiteral("файл не дописан: ") + SystemErrorReason(errno);
        return false;
    };
    // Appends to the buffer and flushes once it holds 64 KiB (65,536 bytes) or more; below that,
    // nothing is written yet.
    const auto write = [&pending, &flush](QByteArrayView bytes, QString* why) {
        pending.append(bytes.data(), bytes.size());
        return pending.size() < 64 * 1024 || flush(why);
    };
    // The final flush writes whatever remains under 64 KiB. Without it the file would lose its
    // tail, including END:VCALENDAR.
    if (!WriteCalendar(data, from, to, write, reason) || !flush(reason)) return false;
    // A full disk may only show when the data reaches it.
    if (::fsync(file.handle()) != 0) {
        *reason = QStringLiteral("файл не дописан: ") + SystemErrorReason(errno);
        return false;
    }
    file.close();
    return target.Commit(reason);
}

// Both ends appear as dd.MM.yyyy joined by a hyphen, so a one-day range shows the same date twice.
QString CalendarFileName(TDateTime from, TDateTime to) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("ZARO %1-%2.ics").arg(DaysToDate(from).toString(format), DaysToDate(to).toString(format));
}
