#pragma once

class TLookupEdit;
class TdmMain;

// The drop-down choices of an editor that follow the lists of tasks, persons, projects and
// customers; a choice the editor does not have stays null.
struct TReferenceLookups {
    TLookupEdit* Task = nullptr;
    TLookupEdit* Person = nullptr;
    TLookupEdit* Project = nullptr;
    TLookupEdit* Customer = nullptr;

    // Fills again the choice the change message is about; the chosen value stays when it is still
    // listed, and no change handler runs. False when the message is about none of them.
    bool Refill(TdmMain& data, int message) const;
    void RefillAll(TdmMain& data) const;
};
