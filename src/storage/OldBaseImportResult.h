#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// What an import of an old base did, for the closing report.
struct TOldBaseImportResult {
    bool Ok = false;
    // The user kept an existing file or stopped the import; nothing was written.
    bool Cancelled = false;
    // The message for the user when the import failed.
    QString Error;
    QString NewBasePath;
    QString Engine;  // the old file's engine version, e.g. JET4
    // Rows carried per table of the new base, in the order the tables came.
    QList<QPair<QString, qint64>> Rows;
    // Tables of the old file that the new base has no place for, with their row counts.
    QList<QPair<QString, qint64>> UnknownTables;
    // Per old table, its columns that the new base has no place for.
    QMap<QString, QStringList> UnknownColumns;
    // Tables of the new base that the old file did not have (they stay empty).
    QStringList MissingTables;
    // Per table, values that did not fit their column's kind and were left empty.
    QMap<QString, qint64> DroppedValues;
};
