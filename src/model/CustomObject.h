#pragma once

#include <QString>
#include <QVariantList>

class TdmMain;

// Base of the in-memory records: one row of the base with the operations that load, save and
// edit it through the data module. ID 0 means the record was never stored.
class TCustomObject {
public:
    TCustomObject(TdmMain& data, int id) : ID(id), FData(data) {}
    virtual ~TCustomObject() = default;

    // Opens the record's editor; returns the record's ID afterwards (0 when it was never saved),
    // or 0 when the record has no editor.
    virtual int Edit();
    virtual int Load() = 0;
    virtual int Save() = 0;
    virtual void Clear() = 0;
    virtual void Assign(const TCustomObject&) {}
    // Name of the editor window class; empty when the record has none.
    virtual QString EditFormClass() const { return {}; }

    void SetID(int id) { ID = id; }
    TdmMain& Data() const { return FData; }

    int ID = 0;
    // The stored values as this record last loaded or saved them, empty when it never was: a save
    // writes only the columns the record changed since, and leaves the others as stored.
    QVariantList LoadedValues;

protected:
    TdmMain& FData;
};

// Creates a record of the class for the id, loads it, opens its editor and returns the result.
template <class TRecord>
int EditObjectById(TdmMain& data, int id) {
    TRecord record(data, id);
    record.Load();
    return record.Edit();
}
