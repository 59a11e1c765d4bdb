#include <algorithm>

#include "model/DmMain.h"
#include "model/RecordSave.h"
#include "model/ReminderObject.h"
#include "reminders/ReminderLeadTimes.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/IdList.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {
int LeadMinutes(int leadIndex) { return ReminderLeadTimes[std::clamp(leadIndex, 0, ReminderLeadTimeCount - 1)].Minutes; }

// A moment moved by whole minutes, as the same value a date and a clock time give: 15:20 reached
// by adding an hour to 14:20 is not a hair later than 15:20 itself.
TDateTime MovedByMinutes(TDateTime moment, int minutes) {
    const TDateTime moved = moment + minutes * kOneMinute;
    return DateOf(moved) + TimeOf(moved);
}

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
    const int minutes = LeadMinutes(leadIndex);
    auto reminder = OpenSQL(QStringLiteral("select * from Reminder where FIDJob=?"), {jobId});
    if (reminder->IsEmpty()) {
        reminder->Append();
        reminder->SetValue(QStringLiteral("FIDJob"), jobId);
    } else {
        reminder->Edit();
    }
    reminder->SetValue(QStringLiteral("DateTimeReminder"), MovedByMinutes(start, -minutes));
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

QString TdmMain::DueListMark() {
    return ChangeMark();
}

void TdmMain::LoadDueReminders() {
    const QString mark = DueListMark();
    // Everything due up to the start of tomorrow; the pop-up shows each once its time has come.
    // A job reminder whose job is gone (left behind by an old base) is never shown, nor one of a
    // job already done: the row stays, and the reminder comes back if the job is reopened.
    auto rows = OpenSQL(QStringLiteral("select Reminder.idReminder, Reminder.DateTimeReminder, Job.IDJob, "
                                       "Reminder.TextReminder, Job.PlanJob from Reminder left join Job on "
                                       "Reminder.FIDJob=Job.IDJob where Reminder.DateTimeReminder<=? and "
                                       "(Reminder.FIDJob is null or Reminder.FIDJob=0 or "
                                       "(Job.IDJob is not null and coalesce(Job.Completed, 0)=0)) "
                                       "order by Reminder.DateTimeReminder"),
                        {TClock::Today() + 1});
    // Built aside, so a failed read leaves the list as it was.
    QList<TReminder> due;
    due.reserve(rows->RecordCount());
    for (; !rows->Eof(); rows->Next()) {
        TReminder entry;
        entry.FTime = rows->Value(1).toDouble();
        entry.FReminderId = rows->Value(0).toInt();
        entry.FCaption = rows->Value(2).isNull() ? rows->Value(3).toString() : rows->Value(4).toString();
        due.append(entry);
    }
    FReminders = std::move(due);
    FDueListMark = mark;
}

void TdmMain::ShowDueReminders() {
    if (!FShowReminder) return;
    // Read again whenever the base changed since the last read, here or in another program: a
    // reminder added, moved or stopped, or whose job was deleted or done, is shown as the base
    // holds it now. A base that cannot be read keeps the last list.
    try {
        if (DueListMark() != FDueListMark) LoadDueReminders();
    } catch (const EDatabaseError&) {
    }
    const TDateTime now = TClock::Now();
    // The pop-up may reload the list while it is handed an entry; walk a snapshot of it.
    const QList<TReminder> entries = FReminders;
    for (const TReminder& entry : entries)
        if (entry.FTime <= now && !IsReminderDismissed(entry)) FShowReminder(entry);
}

void TdmMain::StartReminderTimer(int intervalMs) {
    LoadDueReminders();
    ShowDueReminders();
    Timer.setInterval(intervalMs);
    Timer.start();
}

bool TdmMain::ReminderTarget(int reminderId, TDateTime& target) {
    auto row = OpenReminders(QString::number(reminderId));
    if (row->IsEmpty()) return false;
    if (row->IsNull(QStringLiteral("IDJob")))
        target = row->AsFloat(QStringLiteral("DateTimeReminder"));
    else
        target = DateOf(row->AsFloat(QStringLiteral("JobDate"))) + TimeOf(row->AsFloat(QStringLiteral("TimePlanStart")));
    return true;
}

bool TdmMain::SnoozeReminder(int reminderId, int leadIndex) {
    const TDateTime moment = MovedByMinutes(TClock::Now(), LeadMinutes(leadIndex));
    bool exists = false;
    const bool stored = Guarded(*this, [&] {
        // Read and written under the write lock: a reminder stopped by another program meanwhile
        // is not brought back.
        TTransactionScope transaction(*this);
        const QVariant current =
            SelectValue(QStringLiteral("select DateTimeReminder from Reminder where idReminder=?"), {reminderId});
        exists = current.isValid();
        if (exists && (current.isNull() || current.toDouble() != moment))
            ExecSQL(QStringLiteral("update Reminder set DateTimeReminder=? where idReminder=?"), {moment, reminderId});
        transaction.Commit();
        return 1;
    }) != 0;
    if (!stored) return false;  // the base failed; the entry stays due as it was
    if (!exists) {
        FReminders.removeIf([&](const TReminder& entry) { return entry.FReminderId == reminderId; });
        return false;
    }
    for (TReminder& entry : FReminders)
        if (entry.FReminderId == reminderId) entry.FTime = moment;
    std::stable_sort(FReminders.begin(), FReminders.end(),
                     [](const TReminder& a, const TReminder& b) { return a.FTime < b.FTime; });
    return true;
}

int TdmMain::StopReminder(int reminderId, bool deleted) {
    bool done = false;
    const int jobId = Guarded(*this, [&] {
        TTransactionScope transaction(*this);
        if (deleted) NoteFreeReminderDeletion(reminderId);
        const int job = DeleteReminder(reminderId);
        transaction.Commit();
        done = true;
        return job;
    });
    if (done) FReminders.removeIf([&](const TReminder& entry) { return entry.FReminderId == reminderId; });
    return jobId;
}
