/*
 * A project with a name and links to a customer, an importance and a person, edited in its own
 * form.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// A project.
class TProject : public TCustomObject {
public:
    explicit TProject(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormProject"); }

    QString NameProject;
    int FIDCustomer = 0;
    int FIDImportance = 0;
    int FIDPerson = 0;
};
