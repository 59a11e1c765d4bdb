#pragma once

#include "storage/DatabaseError.h"

class QSqlError;

// The error of a failed statement on a PostgreSQL connection, in Russian, with the server's own
// words after it.
EDatabaseError PgError(const QSqlError& error);
