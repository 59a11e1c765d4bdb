#pragma once

#include <QHash>
#include <QString>

// Shape of one table as the base declares it: its real name, its key and its columns.
struct TTableInfo {
    QString Name;
    QString KeyColumn;
    QHash<QString, QString> Columns;  // lower-case name → declared name

    QString Column(const QString& name) const { return Columns.value(name.toLower()); }
};
