/*
 * Customer record: Clear blanks every field, Assign copies them from another customer and ignores
 * any other class, and Load and Save pass the record to the data module.
 */
#include "model/Customer.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TCustomer::TCustomer(TdmMain& data, int id) : TCustomObject(data, id) { TCustomer::Clear(); }

void TCustomer::Clear() {
    NameCustomer.clear();
    PhoneCustomer.clear();
    AddressCustomer.clear();
    FIDImportance = 0;
}

void TCustomer::Assign(const TCustomObject& source) {
    if (auto* other = dynamic_cast<const TCustomer*>(&source)) {
        NameCustomer = other->NameCustomer;
        PhoneCustomer = other->PhoneCustomer;
        AddressCustomer = other->AddressCustomer;
        FIDImportance = other->FIDImportance;
    }
}

int TCustomer::Load() { return FData.LoadCustomer(*this); }

int TCustomer::Save() { return FData.SaveCustomer(*this); }
