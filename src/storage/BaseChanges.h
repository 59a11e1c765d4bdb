#pragma once

#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>

// What the writes of one transaction changed: the tables and, where known, the keys of their rows.
// A table whose changed rows are not known stands for any of its rows. Other programs receive it
// as a short text: "job:12,15;task" (names in lower case, a table without keys for any row).
class TBaseChanges {
public:
    // Notes a written row; a key of 0 or less notes that some rows of the table changed.
    void Add(const QString& table, qint64 id = 0);
    void Clear() { FTables.clear(); FEverything = false; }
    bool IsEmpty() const { return !FEverything && FTables.isEmpty(); }
    // Whether a table may have changed: named, or anything at all.
    bool Touches(const QString& table) const;
    // The keys noted for a table; empty when none or any row may have changed.
    QSet<qint64> Ids(const QString& table) const;

    QString ToText() const;
    static TBaseChanges FromText(const QString& text);
    // Anything in the base may have changed: what a file base can tell of another program's write.
    static TBaseChanges Everything();

    // The table a statement writes (insert, update, delete, replace), in lower case; empty for any
    // other statement.
    static QString WrittenTable(const QString& sql);
    // Whether the statement writes one row named by its key as its last value ("… where IDJob=?").
    static bool WritesByKey(const QString& sql);
    static bool IsInsert(const QString& sql);

private:
    // Table -> keys; the key 0 alone for any row.
    QMap<QString, QSet<qint64>> FTables;
    bool FEverything = false;
};

Q_DECLARE_METATYPE(TBaseChanges)
