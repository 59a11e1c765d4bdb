#include "model/DmMain.h"
#include "model/RecordSave.h"
#include "model/ReminderObject.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/IdList.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {
// Lead times of a job's reminder in minutes: "5 мин" ... "12 часов".
constexpr int kLeadMinutes[] = {5, 15, 30, 60, 120, 240, 720};

using TReminderColumn = TRecordColumn<TReminderObject>;
const TReminderColumn kReminderColumns[] = {
    {"TextReminder", &TReminderObject::TextReminder},
    {"DateTimeReminder", &TReminderObject::DateTimeReminder},
    {"FIDJob", &TReminderObject::FIDJob, TReminderColumn::Reference},
};
}  // namespace

TQueryPtr TdmMain::OpenReminders(const QString& ids, TQueryPtr query) {
    if (!query) query = CreateQuery();
    QString sql = QStringLiteral("select Reminder.*, Job.* from Reminder left join Job on Reminder.FIDJob=Job.IDJob");
    if (!CheckedIdList(ids).isEmpty()) sql += QStringLiteral(" where idReminder in (%1)").arg(ids);
    query->SetUpdateTable(QStringLiteral("Reminder"));
    OpenSQL(sql + QStringLiteral(" order by Reminder.DateTimeReminder"), *query);
    return query;
}

int TdmMain::SetJobReminder(int jobId, int leadIndex) {
    auto job = OpenJobs(QString::number(jobId));
    if (job->IsEmpty()) return 0;
    const TDateTime start = DateOf(job->AsFloat(QStringLiteral("JobDate"))) + TimeOf(job->AsFloat(QStringLiteral("TimePlanStart")));
    const int minutes = kLeadMinutes[std::clamp(leadIndex, 0, int(std::size(kLeadMinutes)) - 1)];
    auto reminder = OpenSQL(QStringLiteral("select * from Reminder where FIDJob=?"), {jobId});
    if (reminder->IsEmpty()) {
        reminder->Append();
        reminder->SetValue(QStringLiteral("FIDJob"), jobId);
    } else {
        reminder->Edit();
    }
    reminder->SetValue(QStringLiteral("DateTimeReminder"), start - minutes * kOneMinute);
    reminder->Post();
    return reminder->AsInteger(QStringLiteral("idReminder"));
}

int TdmMain::DeleteReminder(int reminderId) {
    auto reminder = OpenReminders(QString::number(reminderId));
    int jobId = 0;
    if (!reminder->IsEmpty() && !reminder->IsNull(QStringLiteral("IDJob"))) {
        jobId = reminder->AsInteger(QStringLiteral("IDJob"));
        ExecSQL(QStringLiteral("update Job set RemindFor=null where IDJob=?"), {jobId});
    }
    ExecSQL(QStringLiteral("delete from Reminder where idReminder=?"), {reminderId});
    return jobId;
}

int TdmMain::DeleteJobReminder(int jobId) {
    const int reminderId = SelectValue(QStringLiteral("select idReminder from Reminder where FIDJob=?"), {jobId}).toInt();
    if (reminderId != 0 && DeleteReminder(reminderId) == 0) return 0;
    return reminderId;
}

int TdmMain::LoadReminder(TReminderObject& reminder) {
    auto row = OpenReminders(QString::number(reminder.ID));
    if (row->IsEmpty()) return 0;
    LoadRecord<TReminderObject>(reminder, *row, kReminderColumns);
    return row->AsInteger(QStringLiteral("idReminder"));
}

int TdmMain::SaveReminder(TReminderObject& reminder) {
    return SaveRow<TReminderObject>(*this, reminder, kReminderColumns, QStringLiteral("idReminder"),
                                    [&] { return OpenReminders(QString::number(reminder.ID)); });
}

void TdmMain::ReloadRemindersAfterRollback() {
    try {
        LoadDueReminders();
    } catch (const EDatabaseError&) {
        // The base is failing: the list stays as it was until the next successful read.
    }
}

void TdmMain::LoadDueReminders() {
    FReminders.clear();
    // Everything due up to the start of tomorrow; the pop-up shows each once its time has come.
    auto rows = OpenSQL(QStringLiteral("select Reminder.idReminder, Reminder.DateTimeReminder, Reminder.FIDJob, "
                                       "Reminder.TextReminder, Job.PlanJob from Reminder left join Job on "
                                       "Reminder.FIDJob=Job.IDJob where DateTimeReminder<=? order by DateTimeReminder"),
                        {TClock::Today() + 1});
    for (; !rows->Eof(); rows->Next()) {
        TReminder entry;
        entry.FTime = rows->Value(1).toDouble();
        entry.FReminderId = rows->Value(0).toInt();
        entry.FCaption = rows->Value(2).isNull() ? rows->Value(3).toString() : rows->Value(4).toString();
        FReminders.append(entry);
    }
}

void TdmMain::ShowDueReminders() {
    if (!FShowReminder) return;
    const TDateTime now = TClock::Now();
    // The pop-up may reload the list while it is handed an entry; walk a snapshot of it.
    const QList<TReminder> entries = FReminders;
    for (const TReminder& entry : entries)
        if (entry.FTime <= now) FShowReminder(entry);
}

void TdmMain::StartReminderTimer(int intervalMs) {
    LoadDueReminders();
    ShowDueReminders();
    Timer.setInterval(intervalMs);
    Timer.start();
}
