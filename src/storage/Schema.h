#pragma once

#include <QString>
#include <QStringList>

// Versions of the program and of the base structure it works with.
inline const QString kProgramVersion = QStringLiteral("1.0.0");
inline const QString kBaseVersion = QStringLiteral("1.0.4");
// The oldest program that reads a base of the current structure: a new base says so in
// minverprog, so that no older program refuses a base it could work with.
inline const QString kMinProgramVersion = QStringLiteral("1.0.0");

// Whether a column (bare or "Table.Column") holds a name that people read and sort.
bool IsNameColumn(const QString& column);
// One term of an "order by": a name column gets the Russian order ("NameTask desc" gives
// "NameTask collate RUSSIAN desc"); the columns themselves carry no collation, so that any
// SQLite tool can read and change a base.
QString NameOrderTerm(const QString& term);

// Statements that create every table and index of an empty base at the current version,
// including its version rows in Config.
QStringList SchemaStatements();
// The table of the last deletions, which an older base gets when it is upgraded; no base of the
// old program has it.
inline const QString kDeletionLogTable = QStringLiteral("DeletionLog");
QString DeletionLogStatement();

// The same structure for a PostgreSQL database, with the functions and operators that give the
// server the program's Russian order and its like (case and "ё" ignored).
QStringList ServerSchemaStatements();

// Creates a new empty base at path. The file is written under a temporary name beside it and
// renamed into place only when complete; an existing file is never overwritten.
bool CreateBaseFile(const QString& path, QString& error);
