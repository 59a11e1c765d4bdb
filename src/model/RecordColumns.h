#pragma once

#include <QList>
#include <QVariant>
#include <span>
#include <variant>

#include "storage/DayCount.h"
#include "storage/MyQuery.h"

// One stored column of a record: its name and the member that holds it.
template <class TRecord>
struct TRecordColumn {
    enum TKind {
        Plain,
        Reference,  // 0 is stored as NULL
        Time,       // a time of day or a duration below a day, compared to the minute
    };
    const char* Name;
    std::variant<QString TRecord::*, int TRecord::*, double TRecord::*, bool TRecord::*, qint8 TRecord::*> Member;
    TKind Kind = Plain;
};

template <class TRecord>
using TRecordColumns = std::span<const TRecordColumn<TRecord>>;

// The record's values as a save compares them: times to the minute.
template <class TRecord>
QVariantList ColumnValues(const TRecord& record, TRecordColumns<TRecord> columns) {
    QVariantList values;
    values.reserve(qsizetype(columns.size()));
    for (const auto& column : columns)
        values << std::visit(
            [&](auto member) -> QVariant {
                using TValue = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<TValue, double>)
                    return column.Kind == TRecordColumn<TRecord>::Time ? QVariant(MinuteOfDay(record.*member))
                                                                       : QVariant(record.*member);
                else if constexpr (std::is_same_v<TValue, qint8>)
                    return int(record.*member);
                else
                    return record.*member;
            },
            column.Member);
    return values;
}

// Reads the columns from the current row; NULL reads as 0, false or empty text.
template <class TRecord>
void ReadColumns(TRecord& record, const TMyQuery& row, TRecordColumns<TRecord> columns) {
    for (const auto& column : columns)
        std::visit(
            [&](auto member) {
                using TValue = std::remove_cvref_t<decltype(record.*member)>;
                const QString name = QLatin1String(column.Name);
                if constexpr (std::is_same_v<TValue, QString>)
                    record.*member = row.AsString(name);
                else if constexpr (std::is_same_v<TValue, double>)
                    record.*member = row.AsFloat(name);
                else if constexpr (std::is_same_v<TValue, bool>)
                    record.*member = row.AsBoolean(name);
                else
                    record.*member = static_cast<TValue>(row.AsInteger(name));
            },
            column.Member);
}

template <class TRecord>
void CopyColumn(TRecord& to, const TRecord& from, const TRecordColumn<TRecord>& column) {
    std::visit([&](auto member) { to.*member = from.*member; }, column.Member);
}

// Sets the columns marked in which (all when it is empty) in a row being edited or appended.
template <class TRecord>
void WriteColumns(TMyQuery& row, const TRecord& record, TRecordColumns<TRecord> columns,
                  const QList<bool>& which = {}) {
    for (qsizetype i = 0; i < qsizetype(columns.size()); ++i) {
        if (!which.isEmpty() && !which[i]) continue;
        const auto& column = columns[size_t(i)];
        std::visit(
            [&](auto member) {
                using TValue = std::remove_cvref_t<decltype(record.*member)>;
                QVariant value = record.*member;
                if constexpr (std::is_same_v<TValue, qint8>) value = int(record.*member);
                if (column.Kind == TRecordColumn<TRecord>::Reference && value.toLongLong() == 0) value = QVariant();
                row.SetValue(QLatin1String(column.Name), value);
            },
            column.Member);
    }
}

// Makes the record hold what this save is to store, given the row stored now (read inside the
// saving transaction): the columns the record changed since it was loaded keep the record's
// values, every other column takes the stored one, so a save never undoes what another program
// wrote meanwhile. Without loaded values the whole record counts as changed.
template <class TRecord>
void KeepOnlyChanges(TRecord& record, const QVariantList& loaded, const TRecord& stored,
                     TRecordColumns<TRecord> columns) {
    if (loaded.isEmpty()) return;
    const QVariantList values = ColumnValues(record, columns);
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values[i] == loaded[i]) CopyColumn(record, stored, columns[size_t(i)]);
}

// Per column, whether the record differs from the stored one.
template <class TRecord>
QList<bool> DifferingColumns(const TRecord& record, const TRecord& stored, TRecordColumns<TRecord> columns) {
    const QVariantList values = ColumnValues(record, columns);
    const QVariantList storedValues = ColumnValues(stored, columns);
    QList<bool> differs(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) differs[i] = values[i] != storedValues[i];
    return differs;
}
