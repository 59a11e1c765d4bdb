/*
 * Declares the task record: its name, planned and actual dates, priority, percent, notes and
 * results, and the ids linking it to a parent task, customer, person, project and other rows.
 * TFormEditTask is named as its editor form.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// One task of the task tree.
class TTask : public TCustomObject {
public:
    explicit TTask(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormEditTask"); }

    QString NameTask;
    TDateTime DateSettingDate = 0;
    TDateTime DatePlanCompletion = 0;
    int TaskPriority = 0;
    TDateTime Laboriousness = 0;
    TDateTime DateFactCompletion = 0;
    TDateTime DatePlanStart = 0;
    TDateTime DateFactStart = 0;
    QString Note;
    int FIDTaskSource = 0;
    int Percent = 0;
    int FIDExecutionplace = 0;
    QString Results;
    int FIDParentTask = 0;
    int FIDPerson = 0;
    int FIDCustomer = 0;
    int FIDImportance = 0;
    int FIDProject = 0;
    int SourceJobId = 0;
};
