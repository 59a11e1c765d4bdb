#pragma once

#include <QString>

// Creates the structure of a new empty base in an empty PostgreSQL database at address, in one
// transaction. A database that already holds tables is refused.
bool CreateServerBase(const QString& address, QString& error);
