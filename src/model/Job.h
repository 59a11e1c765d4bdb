#pragma once

#include "model/CustomObject.h"
#include "model/RecordColumns.h"
#include "repeat/PeriodicityRule.h"
#include "storage/DayCount.h"

// One job: a dated to-do item, possibly a copy of a repeat series.
class TJob : public TCustomObject {
public:
    explicit TJob(TdmMain& data, int id = 0);

    int Edit() override;
    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    // Like Assign, but keeps this job's date and results: the template of a series copy.
    void AssignAttributes(const TJob& source);
    QString EditFormClass() const override { return QStringLiteral("TFormEditJob"); }
    QString PeriodicityText() const;

    // The stored columns of a job, in the order they are read.
    static TRecordColumns<TJob> Columns();
    // Takes the values held now as the stored ones (after a load or a save).
    void RememberStored();

    TDateTime JobSettingDate = 0;
    TDateTime JobDate = 0;
    int FIDJobPlace = 0;
    QString PlanJob;
    int FIDKindJob = 0;
    TDateTime TimePlanStart = 0;
    bool TimePlanStartisPlan = false;
    TDateTime TimePlanExecution = 0;
    TDateTime TimeFactExecution = 0;
    bool Completed = false;
    QString PlanJobDescription;
    int FIDTask = 0;
    QString Maked;
    bool NotShowInWorkDay = false;
    int RemindFor = 0;
    int FidImportance = 0;
    int FidCustomer = 0;
    int FidPerson = 0;
    int FidProject = 0;
    int Modified = 0;
    int FidPeriodicity = 0;

    TPeriodicityRule RepeatRule;
    // The rule as last loaded or saved.
    TPeriodicityRule LoadedRule;

    // How the editor opens the job; 4 for a job planned in addition to BaseJobId.
    qint8 EditMode = 1;
    int BaseJobId = 0;
    // After saving, plan a further job in addition to this one.
    bool PlanMore = false;
    // The edit concerns the whole series rather than this copy.
    bool EditSeries = false;

private:
    void AssignValues(const TJob& source, bool withResults);
};
