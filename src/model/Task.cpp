/*
 * Resets and copies one task row; Load and Save hand the record to the data module's LoadTask and
 * SaveTask.
 */
#include "model/Task.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TTask::TTask(TdmMain& data, int id) : TCustomObject(data, id) { TTask::Clear(); }

// Every field goes to zero or empty except the setting date, which ends up as today, so a new task
// starts today with no parent, customer, person or project.
void TTask::Clear() {
    NameTask.clear();
    DateSettingDate = 0;
    DatePlanCompletion = 0;
    TaskPriority = 0;
    Laboriousness = 0;
    DateFactCompletion = 0;
    DatePlanStart = 0;
    DateFactStart = 0;
    Note.clear();
    FIDTaskSource = 0;
    Percent = 0;
    FIDExecutionplace = 0;
    Results.clear();
    FIDParentTask = 0;
    FIDPerson = 0;
    FIDCustomer = 0;
    FIDImportance = 0;
    FIDProject = 0;
    SourceJobId = 0;
    DateSettingDate = TClock::Today();
}

void TTask::Assign(const TCustomObject& source) {
    // Only a TTask source is copied, field by field; any other record leaves this one unchanged.
    if (auto* other = dynamic_cast<const TTask*>(&source)) {
        NameTask = other->NameTask;
        DateSettingDate = other->DateSettingDate;
        DatePlanCompletion = other->DatePlanCompletion;
        TaskPriority = other->TaskPriority;
        Laboriousness = other->Laboriousness;
        DateFactCompletion = other->DateFactCompletion;
        DatePlanStart = other->DatePlanStart;
        DateFactStart = other->DateFactStart;
        Note = other->Note;
        FIDTaskSource = other->FIDTaskSource;
        Percent = other->Percent;
        FIDExecutionplace = other->FIDExecutionplace;
        Results = other->Results;
        FIDParentTask = other->FIDParentTask;
        FIDPerson = other->FIDPerson;
        FIDCustomer = other->FIDCustomer;
        FIDImportance = other->FIDImportance;
        FIDProject = other->FIDProject;
        SourceJobId = other->SourceJobId;
    }
}

int TTask::Load() { return FData.LoadTask(*this); }

int TTask::Save() { return FData.SaveTask(*this); }
