/*
 * Holds a job's stored columns and gives it the record behaviour its base expects: reset, copying,
 * editing, loading and saving. Load and Save hand the job to the data module, and RememberStored
 * snapshots the current values and repeat rule after either one. That snapshot is what a later
 * save compares against to find the columns changed since loading. Edit first asks, for a job with
 * a repeat rule, whether to open this copy or the whole series.
 */
#include "model/Job.h"

#include "model/DmMain.h"
#include "repeat/PeriodicityText.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

// Only the three times are marked Time, so they alone compare to the minute. No column is marked
// Reference, so WriteColumns stores a zero id as 0 rather than NULL.
TRecordColumns<TJob> TJob::Columns() {
    using C = TRecordColumn<TJob>;
    // Static, so the span returned below stays valid after the call.
    static const C columns[] = {
        {"JobSettingDate", &TJob::JobSettingDate},
        {"JobDate", &TJob::JobDate},
        {"FIDJobPlace", &TJob::FIDJobPlace},
        {"PlanJob", &TJob::PlanJob},
        {"FIDKindJob", &TJob::FIDKindJob},
        {"TimePlanStart", &TJob::TimePlanStart, C::Time},
        {"TimePlanStartisPlan", &TJob::TimePlanStartisPlan},
        {"TimePlanExecution", &TJob::TimePlanExecution, C::Time},
        {"TimeFactExecution", &TJob::TimeFactExecution, C::Time},
        {"Completed", &TJob::Completed},
        {"PlanJobDescription", &TJob::PlanJobDescription},
        {"FIDTask", &TJob::FIDTask},
        {"Maked", &TJob::Maked},
        {"NotShowInWorkDay", &TJob::NotShowInWorkDay},
        {"RemindFor", &TJob::RemindFor},
        {"FidImportance", &TJob::FidImportance},
        {"FidCustomer", &TJob::FidCustomer},
        {"FidPerson", &TJob::FidPerson},
        {"FidProject", &TJob::FidProject},
        {"Modified", &TJob::Modified},
        {"FidPeriodicity", &TJob::FidPeriodicity},
    };
    return columns;
}

void TJob::RememberStored() {
    // The snapshot holds times rounded to the minute, as ColumnValues makes them, so a sub-minute
    // change does not count as an edit.
    LoadedValues = ColumnValues(*this, Columns());
    LoadedRule = RepeatRule;
}

TJob::TJob(TdmMain& data, int id) : TCustomObject(data, id) { TJob::Clear(); }

void TJob::Clear() {
    JobSettingDate = JobDate = TClock::Today();
    FIDJobPlace = FIDKindJob = FIDTask = RemindFor = 0;
    FidImportance = FidCustomer = FidPerson = FidProject = Modified = FidPeriodicity = 0;
    PlanJob.clear();
    PlanJobDescription.clear();
    Maked.clear();
    TimePlanStart = TimePlanExecution = TimeFactExecution = 0;
    TimePlanStartisPlan = Completed = NotShowInWorkDay = false;
    // DateBegin 0 marks a job without a rule. The other rule fields keep their values, which
    // RuleDiffers ignores once both rules have DateBegin 0.
    RepeatRule.DateBegin = 0;
    EditMode = 1;
    BaseJobId = 0;
    PlanMore = EditSeries = false;
}

// With withResults false, the date and the outcome (JobDate, Maked, TimeFactExecution, Completed)
// are left as they are.
void TJob::AssignValues(const TJob& source, bool withResults) {
    JobSettingDate = source.JobSettingDate;
    FIDJobPlace = source.FIDJobPlace;
    PlanJob = source.PlanJob;
    FIDKindJob = source.FIDKindJob;
    TimePlanStart = source.TimePlanStart;
    TimePlanStartisPlan = source.TimePlanStartisPlan;
    TimePlanExecution = source.TimePlanExecution;
    PlanJobDescription = source.PlanJobDescription;
    FIDTask = source.FIDTask;
    NotShowInWorkDay = source.NotShowInWorkDay;
    RemindFor = source.RemindFor;
    FidImportance = source.FidImportance;
    FidCustomer = source.FidCustomer;
    FidPerson = source.FidPerson;
    FidProject = source.FidProject;
    Modified = source.Modified;
    FidPeriodicity = source.FidPeriodicity;
    RepeatRule = source.RepeatRule;
    if (withResults) {
        JobDate = source.JobDate;
        Maked = source.Maked;
        TimeFactExecution = source.TimeFactExecution;
        Completed = source.Completed;
    }
}

void TJob::Assign(const TCustomObject& source) {
    // A source that is not a TJob is ignored and leaves this job unchanged.
    if (auto* job = dynamic_cast<const TJob*>(&source)) AssignValues(*job, true);
}

void TJob::AssignAttributes(const TJob& source) { AssignValues(source, false); }

int TJob::Edit() {
    if (RepeatRule.DateBegin > 0) {
        const TMsgButton answer = FData.Prompt().Question(
            QStringLiteral("Это дело является повторяющимся, открыть текущую копию дела (да - открыть копию, "
                           "нет - откроются свойства последовательности дел)"),
            {TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}, TMsgButton::Yes, TMsgKind::Confirmation);
        // Cancel returns 0 without opening the editor; Yes, the default, edits this copy and
        // leaves EditSeries false.
        if (answer == TMsgButton::Cancel) return 0;
        EditSeries = answer == TMsgButton::No;
    }
    return TCustomObject::Edit();
}

int TJob::Load() { return FData.LoadJob(*this); }

int TJob::Save() { return FData.SaveJob(*this); }

QString TJob::PeriodicityText() const { return ::PeriodicityText(RepeatRule); }
