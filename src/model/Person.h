/*
 * A contact person with a name, phone, address and links to a customer and an importance, edited
 * in its own form.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// A contact person.
class TPerson : public TCustomObject {
public:
    explicit TPerson(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormPerson"); }

    QString NamePerson;
    QString PhonePerson;
    QString AddressPerson;
    int FIDCustomer = 0;
    int FIDImportance = 0;
};
