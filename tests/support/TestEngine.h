#pragma once

#include <QString>

// The engine the test's bases live on: a file by default, a fresh database of the test command's
// PostgreSQL server when ZARO_TEST_ENGINE=postgresql (the test programs registered with the
// suffix _pg run so).
bool TestsOnServer();

// Skips the current test function on the server engine: for what only a base file has.
#define SKIP_ON_SERVER(reason)                                               \
    do {                                                                     \
        if (TestsOnServer()) QSKIP("only for a base file: " reason); \
    } while (false)
