/*
 * Resets, copies, loads and saves a project; loading and saving go through the data module.
 */
#include "model/Project.h"

#include "model/DmMain.h"
#include "storage/Clock.h"

TProject::TProject(TdmMain& data, int id) : TCustomObject(data, id) { TProject::Clear(); }

void TProject::Clear() {
    NameProject.clear();
    FIDCustomer = 0;
    FIDImportance = 0;
    FIDPerson = 0;
}

// A source of another type leaves this project unchanged.
void TProject::Assign(const TCustomObject& source) {
    if (auto* other = dynamic_cast<const TProject*>(&source)) {
        NameProject = other->NameProject;
        FIDCustomer = other->FIDCustomer;
        FIDImportance = other->FIDImportance;
        FIDPerson = other->FIDPerson;
    }
}

int TProject::Load() { return FData.LoadProject(*this); }

int TProject::Save() { return FData.SaveProject(*this); }
