/*
 * Holds the engine-independent helpers of TBaseStatement: sorting a bound QVariant into the kind
 * of value an engine binds, and reading rows through the virtual Step, ColumnNames and
 * ColumnValue.
 */
#include "storage/BaseStatement.h"

TBaseStatement::TBoundKind TBaseStatement::BoundKind(const QVariant& value) {
    // A null value of any type binds as NULL before its type is looked at; any type not listed,
    // dates included, binds as text.
    if (value.isNull()) return TBoundKind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TBoundKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TBoundKind::Real;
    case QMetaType::QByteArray:
        return TBoundKind::Bytes;
    default:
        return TBoundKind::Text;
    }
}

int TBaseStatement::ReadAll(QList<QVariant>& rows) {
    int read = 0;
    int count = -1;
    while (Step()) {
        // The column count is read once, after the first step; rows holds the values flat, that
        // many for each row.
        if (count < 0) count = static_cast<int>(ColumnNames().size());
        for (int i = 0; i < count; ++i) rows.append(ColumnValue(i));
        ++read;
    }
    return read;
}

QVariant TBaseStatement::FirstValue() {
    if (!Step()) return QVariant();
    // A statement without columns gives no value even when its step succeeds.
    return ColumnNames().isEmpty() ? QVariant() : ColumnValue(0);
}
