/*
 * Keeps a query's rows as one flat list of values and maps grid columns to them through slots.
 * SetColumns fixes each column's cell kind from its format. Load then gives slots to the column,
 * key, parent and extra fields, finds each slot's query column and takes the stored values, so
 * SetColumns must come before Load. Cell texts, ids and check states are read through At by row
 * and slot. Footers are recomputed on each load, clear and footer-text change, and Sort reorders
 * the rows in place.
 */
#include "lists/GridRows.h"

#include <QCollator>
#include <algorithm>
#include <optional>
#include <numeric>

#include "storage/MyQuery.h"
#include "storage/TimeHelpers.h"

void TGridRows::SetColumns(const QList<TGridColumn>& columns) {
    Clear();
    FColumns = columns;
    // New slots start at -1, so until the next Load every column reads as having no field.
    FColumnSlots.assign(size_t(columns.size()), {});
    for (int i = 0; i < columns.size(); ++i)
        FColumnSlots[i].Kind = columns[i].CheckBox ? TCellKind::Check
                                                   : KindOf(columns[i].DisplayFormat, FColumnSlots[i].Decimals);
}

int TGridRows::ColumnIndex(const QString& field) const {
    for (int i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The order of the tests matters: "*HH:MM" is caught as a duration before "hh" could make it a
// clock, and "dd.MM.yy" is caught as a date by its d or y. For "0.00" the decimals are the
// characters after the point: size 4, point at 1, so 2.
TGridRows::TCellKind TGridRows::KindOf(const QString& format, int& decimals) {
    decimals = 0;
    if (format.contains(QLatin1String("*HH"), Qt::CaseInsensitive)) return TCellKind::Duration;
    if (format.contains(QLatin1Char('d'), Qt::CaseInsensitive) || format.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        return TCellKind::Date;
    if (format.contains(QLatin1String("hh"), Qt::CaseInsensitive)) return TCellKind::Clock;
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))) {
        const qsizetype point = format.indexOf(QLatin1Char('.'));
        decimals = point < 0 ? 0 : int(format.size() - point - 1);
        return TCellKind::Fixed;
    }
    return TCellKind::Text;
}

void TGridRows::Clear() {
    FValues.clear();
    FRowCount = 0;
    ComputeFooters();
}

// Each distinct field gets one slot, matched without regard to case, and an empty field gets -1; a
// key field that is also a column shares that column's slot.
void TGridRows::Load(TMyQuery& query) {
    FFields.clear();
    auto addField = [this](const QString& field) {
        if (field.isEmpty()) return -1;
        for (int i = 0; i < FFields.size(); ++i)
            if (FFields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
        FFields << field;
        return int(FFields.size() - 1);
    };
    for (int i = 0; i < FColumns.size(); ++i) FColumnSlots[i].Slot = addField(FColumns[i].Field);
    FKeySlot = addField(FKeyField);
    FParentSlot = addField(FParentField);
    for (const QString& field : FExtraFields) addField(field);

    FSources.assign(static_cast<size_t>(FFields.size()), -1);
    // With an inactive query every slot resolves to -1, and At returns the null value.
    for (int i = 0; i < FFields.size(); ++i) FSources[size_t(i)] = query.Active() ? query.FieldIndex(FFields[i]) : -1;
    FRowCount = query.Active() ? query.RecordCount() : 0;
    // The stride is the query's full field count, because At reads each row as FStride values and
    // picks the slot's column by its source index.
    FStride = query.FieldCount();
    FValues = FRowCount > 0 ? query.StoredValues() : QList<QVariant>();
    ComputeFooters();
}

int TGridRows::SlotOf(const QString& field) const {
    for (int i = 0; i < FFields.size(); ++i)
        if (FFields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant TGridRows::Value(int row, const QString& field) const {
    const int slot = SlotOf(field);
    if (slot < 0 || row < 0 || row >= FRowCount) return {};
    return At(row, slot);
}

int TGridRows::Id(int row) const {
    if (FKeySlot < 0 || row < 0 || row >= FRowCount) return 0;
    return At(row, FKeySlot).toInt();
}

int TGridRows::ParentId(int row) const {
    if (FParentSlot < 0 || row < 0 || row >= FRowCount) return 0;
    return At(row, FParentSlot).toInt();
}

int TGridRows::RowOfId(int id) const {
    if (FKeySlot < 0) return -1;
    for (int row = 0; row < FRowCount; ++row)
        if (At(row, FKeySlot).toInt() == id) return row;
    return -1;
}

// A null fixed-point value is blank in a cell but 0 in a footer, and durations pass the footer
// flag on to FormatGridDuration. A date of 0 days counts as empty.
QString TGridRows::Format(const QVariant& value, TCellKind kind, int decimals, const QString& format,
                          bool footer) const {
    switch (kind) {
    case TCellKind::Duration:
    case TCellKind::Clock:
        return FormatGridDuration(value, format, footer);
    case TCellKind::Date: {
        const double days = value.toDouble();
        if (value.isNull() || days == 0) return {};
        return DaysToDateTime(days).toString(format);
    }
    case TCellKind::Fixed:
        if (value.isNull() && !footer) return {};
        return QString::number(value.toDouble(), 'f', decimals);
    case TCellKind::Check:
        return {};
    case TCellKind::Text:
        break;
    }
    return value.toString();
}

QString TGridRows::DisplayText(int row, int column) const {
    const TColumnSlot& slot = FColumnSlots[column];
    if (slot.Slot < 0 || slot.Kind == TCellKind::Check) return {};
    return Format(At(row, slot.Slot), slot.Kind, slot.Decimals, FColumns[column].DisplayFormat, false);
}

bool TGridRows::IsChecked(int row, int column) const {
    const int slot = FColumnSlots[column].Slot;
    // Any non-zero value checks the box; a missing field or a null value reads as unchecked.
    return slot >= 0 && At(row, slot).toDouble() != 0;
}

QString TGridRows::FooterText(int column) const { return FFooters.value(column); }

void TGridRows::SetFooterText(int column, const QString& text) {
    if (column < 0 || column >= FColumns.size()) return;
    FColumns[column].Footer = TFooterKind::Text;
    FColumns[column].FooterText = text;
    ComputeFooters();
}

// Produces one text per column, empty where there is no footer, so FooterText can index by column
// and returns empty past the end.
void TGridRows::ComputeFooters() {
    FFooters.clear();
    for (int column = 0; column < FColumns.size(); ++column) {
        const TGridColumn& def = FColumns[column];
        QString text;
        switch (def.Footer) {
        case TFooterKind::None:
            break;
        case TFooterKind::Text:
            text = def.FooterText;
            break;
        case TFooterKind::Count:
            text = QString::number(FRowCount);
            break;
        case TFooterKind::Sum: {
            double sum = 0;
            const int slot = FColumnSlots[column].Slot;
            if (slot >= 0)
                for (int row = 0; row < FRowCount; ++row) sum += At(row, slot).toDouble();
            const QString format = def.FooterFormat.isEmpty() ? def.DisplayFormat : def.FooterFormat;
            int decimals = 0;
            TCellKind kind = KindOf(format, decimals);
            // A sum under a date or plain-text format is shown as a bare number; for example, 1.5
            // plus 2 gives "3.5".
            if (kind == TCellKind::Text || kind == TCellKind::Date) {
                text = QString::number(sum);
                break;
            }
            text = Format(sum, kind, decimals, format, true);
            break;
        }
        }
        FFooters << text;
    }
}

// Bool counts as a number, but a string that holds digits does not and sorts as text.
static bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

void TGridRows::Sort(const TSortMarker& marker) {
    const int column = ColumnIndex(marker.Field);
    // Nothing changes when there is no order, an unknown column, a column with no field, or fewer
    // than two rows.
    if (marker.Order == TSortOrder::None || column < 0 || FColumnSlots[column].Slot < 0 || FRowCount < 2) return;
    const int slot = FColumnSlots[column].Slot;
    const bool descending = marker.Order == TSortOrder::Descending;
    // Each row's key is read once: numbers as numbers, texts as collation keys of the user's locale.
    struct TKey {
        bool Null = true;
        bool Number = false;
        double Value = 0;
        std::optional<QCollatorSortKey> Text;
    };
    const QCollator collator;
    std::vector<TKey> keys(static_cast<size_t>(FRowCount));
    for (int row = 0; row < FRowCount; ++row) {
        const QVariant& value = At(row, slot);
        TKey& key = keys[size_t(row)];
        key.Null = value.isNull();
        if (key.Null) continue;
        key.Number = IsNumber(value);
        if (key.Number) key.Value = value.toDouble();
        else key.Text = collator.sortKey(value.toString());
    }
    const auto less = [&](const TKey& x, const TKey& y) {
        // Nulls sort below every value, and two nulls compare equal, so the stable sort keeps
        // their order.
        if (x.Null || y.Null) return x.Null && !y.Null;
        if (x.Number && y.Number) return x.Value < y.Value;
        if (!x.Number && !y.Number) return x.Text->compare(*y.Text) < 0;
        // A number among texts sorts as its text.
        const QString a = x.Number ? QString::number(x.Value) : QString();
        const QString b = y.Number ? QString::number(y.Value) : QString();
        // For example, 10 against "9a" compares the text "10" with "9a" by the locale's collation.
        return x.Number ? collator.sortKey(a).compare(*y.Text) < 0 : x.Text->compare(collator.sortKey(b)) < 0;
    };
    std::vector<int> order(static_cast<size_t>(FRowCount));
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than rows, so the values are not touched until the permutation is
    // applied, and ties keep their loaded order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? less(keys[size_t(b)], keys[size_t(a)]) : less(keys[size_t(a)], keys[size_t(b)]);
    });
    // The rows move in place along the cycles of the permutation: row i takes row order[i].
    const size_t width = size_t(FStride);
    std::vector<QVariant> held(width);
    std::vector<bool> placed(order.size(), false);
    // Each cycle is walked once: the start row is held aside, each position pulls in its source
    // row, and the held row fills the last position. With order {2,0,1}, row 0 is held, row 2
    // moves to 0, row 1 moves to 2, and the held row fills 1.
    for (size_t start = 0; start < order.size(); ++start) {
        // Rows already placed or already in their spot are skipped, so no row moves twice.
        if (placed[start] || size_t(order[start]) == start) continue;
        std::move(FValues.begin() + start * width, FValues.begin() + (start + 1) * width, held.begin());
        size_t to = start;
        while (true) {
            placed[to] = true;
            const size_t from = size_t(order[to]);
            if (from == start) {
                std::move(held.begin(), held.end(), FValues.begin() + to * width);
                break;
            }
            std::move(FValues.begin() + from * width, FValues.begin() + (from + 1) * width, FValues.begin() + to * width);
            to = from;
        }
    }
}
