/*
 * Resets, copies, loads and saves a contact person; loading and saving go through the data module.
 */
#include "model/Person.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TPerson::TPerson(TdmMain& data, int id) : TCustomObject(data, id) { TPerson::Clear(); }

void TPerson::Clear() {
    NamePerson.clear();
    PhonePerson.clear();
    AddressPerson.clear();
    FIDCustomer = 0;
    FIDImportance = 0;
}

// A source of another type leaves this person unchanged.
void TPerson::Assign(const TCustomObject& source) {
    if (auto* other = dynamic_cast<const TPerson*>(&source)) {
        NamePerson = other->NamePerson;
        PhonePerson = other->PhonePerson;
        AddressPerson = other->AddressPerson;
        FIDCustomer = other->FIDCustomer;
        FIDImportance = other->FIDImportance;
    }
}

int TPerson::Load() { return FData.LoadPerson(*this); }

int TPerson::Save() { return FData.SavePerson(*this); }
