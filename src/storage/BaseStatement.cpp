#include "storage/BaseStatement.h"

int TBaseStatement::ReadAll(QList<QVariant>& rows) {
    int read = 0;
    int count = -1;
    while (Step()) {
        if (count < 0) count = static_cast<int>(ColumnNames().size());
        for (int i = 0; i < count; ++i) rows.append(ColumnValue(i));
        ++read;
    }
    return read;
}

QVariant TBaseStatement::FirstValue() {
    if (!Step()) return QVariant();
    return ColumnNames().isEmpty() ? QVariant() : ColumnValue(0);
}
