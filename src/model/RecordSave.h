#pragma once

#include <functional>

#include "model/DmMain.h"
#include "model/RecordColumns.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

// How records are loaded and saved so that two programs on one base lose nothing of each other's.

inline const QString kRecordGone = QStringLiteral("Запись удалена другой программой. Изменения не сохранены.");

// Runs a save or delete: on a database error the text is shown, the transaction rolled back and 0
// returned.
template <class TWork>
int Guarded(TdmMain& data, TWork work) {
    try {
        return work();
    } catch (const EDatabaseError& error) {
        data.Prompt().Error(error.Message());
        return 0;
    }
}

// Like Guarded for the save of a record: a failed save leaves the record as it was, a successful
// one takes what it stored as the record's stored values.
template <class TRecord, class TWork>
int GuardedSave(TdmMain& data, TRecord& record, TRecordColumns<TRecord> columns, TWork work) {
    const TRecord before = record;
    const int id = Guarded(data, work);
    if (id != 0) {
        record.LoadedValues = ColumnValues(record, columns);
    } else {
        for (const auto& column : columns) CopyColumn(record, before, column);
        record.SetID(before.ID);
    }
    return id;
}

template <class TRecord>
void LoadRecord(TRecord& record, const TMyQuery& row, TRecordColumns<TRecord> columns) {
    ReadColumns(record, row, columns);
    record.LoadedValues = ColumnValues(record, columns);
}

// Run inside the saving transaction, on the record's row read there: a new record is appended
// whole; a stored one gets only the columns it changed since it was loaded, and takes the others
// as they are stored now; a record whose row was deleted meanwhile is refused.
template <class TRecord>
void PrepareRow(TMyQuery& row, TRecord& record, TRecordColumns<TRecord> columns, const QString& goneText) {
    if (row.IsEmpty()) {
        if (record.ID != 0) throw EDatabaseError(goneText);
        row.Append();
        WriteColumns(row, record, columns);
        return;
    }
    TRecord stored = record;
    ReadColumns(stored, row, columns);
    KeepOnlyChanges(record, record.LoadedValues, stored, columns);
    row.Edit();
    WriteColumns(row, record, columns, DifferingColumns(record, stored, columns));
}

// The whole save of a reference record.
template <class TRecord>
int SaveRow(TdmMain& data, TRecord& record, TRecordColumns<TRecord> columns, const QString& key,
            const std::function<TQueryPtr()>& open) {
    return GuardedSave(data, record, columns, [&] {
        TTransactionScope transaction(data);
        auto row = open();
        PrepareRow(*row, record, columns, kRecordGone);
        row->Post();
        transaction.Commit();
        record.SetID(row->AsInteger(key));
        return record.ID;
    });
}

