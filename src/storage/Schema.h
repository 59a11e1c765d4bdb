#pragma once

#include <QString>
#include <QStringList>

// Versions of the program and of the base structure it works with.
inline const QString kProgramVersion = QStringLiteral("1.0.0");
inline const QString kBaseVersion = QStringLiteral("1.0.2");

// Statements that create every table and index of an empty base at the current version,
// including its version rows in Config.
QStringList SchemaStatements();

// Creates a new empty base at path. The file is written under a temporary name beside it and
// renamed into place only when complete; an existing file is never overwritten.
bool CreateBaseFile(const QString& path, QString& error);
