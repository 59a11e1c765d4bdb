/*
 * Lists reminders and adds or deletes free-standing ones from the CLI. AllReminders reads every
 * reminder straight from the table. DueReminders reuses the due list that TdmMain loads and pairs
 * each entry with its job number through a separate query. RunReminders prints either list as text
 * or JSON. RunRemind validates the options before opening the base, saves a new reminder with no
 * job, or deletes one inside a transaction.
 */
#include <QHash>

#include "app/cli/CliEventDates.h"
#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "model/ReminderObject.h"
#include "storage/Clock.h"
#include "storage/TransactionScope.h"

namespace {

// One line of a reminder listing; a free-standing reminder has no job (0).
struct TReminderLine {
    int Id = 0;
    // Moment holds the reminder's time as a TDateTime, which this file reads with Float from the
    // query.
    TDateTime Moment = 0;
    int JobId = 0;
    QString Text;
};

// Sorted by time and then by id, so reminders with the same moment keep a fixed order.
QList<TReminderLine> AllReminders(TdmMain& data) {
    QList<TReminderLine> lines;
    TCliRows rows(
        data,
        QStringLiteral(
            "select Reminder.idReminder, Reminder.DateTimeReminder, Reminder.FIDJob, "
            "Reminder.TextReminder, Job.PlanJob from Reminder left join Job on "
            "Reminder.FIDJob=Job.IDJob order by Reminder.DateTimeReminder, Reminder.idReminder"),
        {});
    while (rows.Next()) {
        const int job = rows.Integer(2);
        // A reminder tied to a job shows the job's PlanJob text (column 4); a free-standing one
        // shows its own TextReminder (column 3).
        lines.append({rows.Integer(0), rows.Float(1), job, rows.Text(job != 0 ? 4 : 3)});
    }
    return lines;
}

// What the due list holds and has come due, as the window would show it now.
QList<TReminderLine> DueReminders(TdmMain& data) {
    // Reminders() is read only after this reload, so the list reflects the current state of the
    // base.
    data.LoadDueReminders();
    QHash<int, int> jobs;
    // The map covers reminders with a job up to TClock::Today() + 1; jobs.value returns 0 for any
    // id not in it, which marks the entry as free-standing.
    TCliRows rows(data,
                  QStringLiteral("select idReminder, FIDJob from Reminder where "
                                 "DateTimeReminder<=? and FIDJob is not null"),
                  {TClock::Today() + 1});
    while (rows.Next()) jobs.insert(rows.Integer(0), rows.Integer(1));
    QList<TReminderLine> lines;
    const TDateTime now = TClock::Now();
    for (const TReminder& entry : data.Reminders())
        if (entry.FTime <= now)
            lines.append(
                {entry.FReminderId, entry.FTime, jobs.value(entry.FReminderId), entry.FCaption});
    return lines;
}

}  // namespace

int TCommandLine::RunReminders(TdmMain& data) {
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json", "due"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    if (!OpenBase(data)) return 1;
    // --due selects the due-list view; otherwise every stored reminder is listed.
    const QList<TReminderLine> lines =
        FArgs.Flag(QStringLiteral("due")) ? DueReminders(data) : AllReminders(data);
    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        for (const TReminderLine& line : lines) {
            json.BeginObject();
            // Each object's keys are written in alphabetical order.
            json.Field("CalcTextRemind", line.Text);
            json.Field("DateTimeReminder", CliIsoMoment(line.Moment));
            json.Field("FIDJob", line.JobId);
            json.Field("idReminder", line.Id);
            json.EndObject();
        }
        json.Finish();
        return 0;
    }
    for (const TReminderLine& line : lines) {
        FOut << '#' << line.Id << ' ' << CliMoment(line.Moment) << ' ' << CliPlainText(line.Text);
        if (line.JobId != 0) FOut << QStringLiteral("  (дело %1)").arg(line.JobId);
        FOut << '\n';
    }
    return 0;
}

int TCommandLine::RunRemind(TdmMain& data) {
    const QString action = FArgs.Word(1);
    if (action != QLatin1String("add") && action != QLatin1String("delete"))
        return Usage(QStringLiteral("remind add|delete"));
    const bool adding = action == QLatin1String("add");
    // Only add accepts --at and --text, so delete rejects them as extra options.
    const QStringList unknown = FArgs.Unknown(QStringList{"home", "base", "yes", "no"} +
                                              (adding ? QStringList{"at", "text"} : QStringList()));
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    bool idOk = false;
    const int id = FArgs.Word(2).toInt(&idOk);
    if (!adding && (!idOk || id <= 0)) return Usage(QStringLiteral("нужен номер напоминания"));
    // Add expects 2 words; delete needs the reminder number as a third word.
    if (!CheckWordCount(adding ? 2 : 3)) return 2;
    TDateTime moment = 0;
    if (adding) {
        if (!FArgs.Has(QStringLiteral("at")) || !FArgs.Has(QStringLiteral("text")))
            return Usage(QStringLiteral("нужны --at и --text"));
        // ParseCliMoment also rejects dates or times that do not exist, as the usage message says.
        if (!ParseCliMoment(FArgs.Value(QStringLiteral("at")), moment))
            return Usage(QStringLiteral(
                "--at в виде ДД.ММ.ГГГГ ЧЧ:ММ (такой день и время должны существовать)"));
        if (FArgs.Value(QStringLiteral("text")).trimmed().isEmpty())
            return Usage(QStringLiteral("пустой текст в --text"));
    }
    if (!OpenBase(data)) return 1;

    if (adding) {
        TReminderObject reminder(data);
        reminder.TextReminder = FArgs.Value(QStringLiteral("text"));
        reminder.DateTimeReminder = moment;
        // FIDJob 0 makes the reminder free-standing.
        reminder.FIDJob = 0;
        // SaveReminder returns the new number, which is printed; 0 is reported as a failure.
        const int saved = data.SaveReminder(reminder);
        if (saved == 0) return Fail(QStringLiteral("Напоминание не сохранено."));
        FOut << saved << '\n';
        return 0;
    }
    // Looked up and deleted under one write lock: one deleted meanwhile is reported, not passed
    // over.
    TTransactionScope transaction(data);
    // The existence check and the deletion run in the same transaction, which is committed only
    // after both calls below.
    if (!data.SelectValue(QStringLiteral("select 1 from Reminder where idReminder=?"), {id})
             .isValid())
        return Fail(QStringLiteral("Напоминание %1 не найдено.").arg(id));
    data.NoteFreeReminderDeletion(id);
    data.DeleteReminder(id);
    transaction.Commit();
    return 0;
}
