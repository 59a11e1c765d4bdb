#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/TransactionScope.h"

// Times are compared a half millisecond wide: the stored value and the one computed here may
// differ in the last binary digit.
static constexpr double kHalfMs = 0.5 / kMsPerDay;

void TdmMain::CalcFirstStartToday() {
    // Starts at or before five in the morning are never taken as the beginning of the working day.
    const QVariant first = SelectValue(QStringLiteral("select min(TimePlanStart) from Job where JobDate=? and "
                                                      "TimePlanStart is not null and TimePlanStart>?"),
                                       {TClock::Today(), EncodeTime(5, 0) + kHalfMs});
    if (first.isNull())
        FFirstStartToday = 0;
    else
        SetFirstStartToday(first.toDouble());
}

void TdmMain::SetFirstStartToday(TDateTime time) { FFirstStartToday = TimeOf(time); }

TDateTime TdmMain::CalcDayFactTimeAll() {
    return SelectValue(QStringLiteral("select sum(TimeFactExecution) from Job where JobDate=?"), {TClock::Today()})
        .toDouble();
}

void TdmMain::CalcDayFactTime() {
    FDayFactTime = CalcDayFactTimeAll();
    const TDateTime counted =
        SelectValue(QStringLiteral("select sum(TimeFactExecution) from Job where JobDate=? and ((TimePlanStart>=?) or "
                                   "(TimePlanStart=0) or (TimePlanStart is null))"),
                    {TClock::Today(), FFirstStartToday - kHalfMs})
            .toDouble();
    const TDateTime unallocated = TimeOf(TClock::Now()) - FFirstStartToday - counted;
    FUnallocatedTime = unallocated >= 0 ? unallocated : 0;
}

void TdmMain::CarryOverUnfinishedJobs() {
    // A base opened only for viewing shows its jobs where they stand.
    if (!IsConnected() || IsReadOnly()) return;
    const TDateTime today = TClock::Today();
    auto jobs = OpenUntimedOpenJobs();
    const auto isPast = [&] {
        const QVariant& date = jobs->Field(QStringLiteral("JobDate"));
        return !date.isNull() && DateOf(date.toDouble()) < today;
    };
    bool anyPast = false;
    for (; !jobs->Eof() && !anyPast; jobs->Next()) anyPast = isPast();
    if (!anyPast) return;
    // Read again under the write lock: a job another program gives a start time or finishes
    // meanwhile stays where it is.
    TTransactionScope transaction(*this);
    jobs = OpenUntimedOpenJobs(std::move(jobs));
    for (; !jobs->Eof(); jobs->Next()) {
        if (!isPast()) continue;
        jobs->Edit();
        jobs->SetValue(QStringLiteral("JobDate"), today);
        jobs->Post();
    }
    transaction.Commit();
}

void TdmMain::TimerTick() {
    // A server out of reach leaves the day as last shown until the connection is back.
    if (!IsConnected() || IsLinkLost()) return;
    CalcDayFactTime();
    const TDateTime today = TClock::Today();
    if (!IsSameDay(FCurrentDay, today)) {
        // Set before broadcasting: a modal window opened by the message lets the timer tick again.
        FCurrentDay = today;
        LoadDueReminders();
        BroadcastToForms(WM_DAY_CHANGED, 0, 0);
    }
    ShowDueReminders();
    BroadcastToForms(WM_MINUTE_TICK, 1, 0);
}
