#include "model/Job.h"

#include "model/DmMain.h"
#include "repeat/PeriodicityText.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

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
    RepeatRule.DateBegin = 0;
    EditMode = 1;
    BaseJobId = 0;
    PlanMore = EditSeries = false;
}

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
    if (auto* job = dynamic_cast<const TJob*>(&source)) AssignValues(*job, true);
}

void TJob::AssignAttributes(const TJob& source) { AssignValues(source, false); }

int TJob::Edit() {
    if (RepeatRule.DateBegin > 0) {
        const TMsgButton answer = FData.Prompt().Question(
            QStringLiteral("Это дело является повторяющимся, открыть текущую копию дела (да - открыть копию, "
                           "нет - откроются свойства последовательности дел)"),
            {TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}, TMsgButton::Yes, TMsgKind::Confirmation);
        if (answer == TMsgButton::Cancel) return 0;
        EditSeries = answer == TMsgButton::No;
    }
    return TCustomObject::Edit();
}

int TJob::Load() { return FData.LoadJob(*this); }

int TJob::Save() { return FData.SaveJob(*this); }

QString TJob::PeriodicityText() const { return ::PeriodicityText(RepeatRule); }
