/*
 * Declares the customer record, loaded and saved through the data module and edited in the
 * TFormCustomer window.
 */
#pragma once

#include <QString>

#include "model/CustomObject.h"
#include "storage/DayCount.h"

// A customer.
class TCustomer : public TCustomObject {
public:
    explicit TCustomer(TdmMain& data, int id = 0);

    int Load() override;
    int Save() override;
    void Clear() override;
    void Assign(const TCustomObject& source) override;
    QString EditFormClass() const override { return QStringLiteral("TFormCustomer"); }

    QString NameCustomer;
    QString PhoneCustomer;
    QString AddressCustomer;
    // Id of the customer's row in the Importance table; 0 after Clear.
    int FIDImportance = 0;
};
