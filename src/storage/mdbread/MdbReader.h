#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <glib.h>
#include <mdbtools.h>

#include "storage/mdbread/MdbReadError.h"

// Writes every user table of a Jet base as the reader's line stream. The file is opened
// read-only; failures are thrown as TMdbReadError.
class TMdbReader {
public:
    explicit TMdbReader(std::FILE* out) : FOut(out) {}
    ~TMdbReader();
    TMdbReader(const TMdbReader&) = delete;
    TMdbReader& operator=(const TMdbReader&) = delete;

    void Open(const std::string& path);
    // Without rows only the table and column lines are written, each table's row count then
    // being the one its definition records.
    void WriteStream(bool withRows);

private:
    std::vector<MdbCatalogEntry> ReadUserTables();
    void WriteTable(MdbCatalogEntry& entry, bool withRows);
    void Emit(const std::string& line);

    std::FILE* FOut;
    MdbHandle* FMdb = nullptr;
};
