#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// Shape of one table as the base declares it: its real name, its key and its columns.
struct TTableInfo {
    QString Name;
    QString KeyColumn;
    QHash<QString, QString> Columns;  // lower-case name → declared name

    QString Column(const QString& name) const { return Columns.value(name.toLower()); }

    // From the engine's list of the table's columns, read as pairs of values: the column's name,
    // and 1 for the key. No columns: the table is not there, and Name stays empty.
    static TTableInfo FromColumns(const QString& table, const QList<QVariant>& namesAndKeys) {
        TTableInfo info;
        for (qsizetype i = 0; i + 1 < namesAndKeys.size(); i += 2) {
            const QString column = namesAndKeys[i].toString();
            info.Columns.insert(column.toLower(), column);
            if (namesAndKeys[i + 1].toInt() == 1) info.KeyColumn = column;
        }
        if (!info.Columns.isEmpty()) info.Name = table;
        return info;
    }
};
