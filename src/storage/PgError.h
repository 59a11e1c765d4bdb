#pragma once

#include "storage/DatabaseError.h"

struct pg_conn;
struct pg_result;

// The error of a failed statement on a PostgreSQL connection (result may be null), in Russian,
// with the server's own words after it.
EDatabaseError PgError(pg_conn* connection, const pg_result* result);
