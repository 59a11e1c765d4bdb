#pragma once

#include <string>
#include <vector>

#include <glib.h>
#include <mdbtools.h>

// One table of the base read row by row. libmdb hands a row's values over only as text;
// cracking the row it has just read once more gives the stored bytes instead, so that a date
// keeps its exact day count and NULL stays apart from an empty text. Everything libmdb returns
// is checked first; damage is thrown as TMdbReadError.
class TMdbTableCursor {
public:
    explicit TMdbTableCursor(MdbCatalogEntry& entry);
    ~TMdbTableCursor();
    TMdbTableCursor(const TMdbTableCursor&) = delete;
    TMdbTableCursor& operator=(const TMdbTableCursor&) = delete;

    unsigned ColumnCount() const { return FTable->num_cols; }
    const MdbColumn& Column(unsigned index) const;
    int ColumnIndex(const char* name) const;
    // The row count the table's definition records.
    unsigned long DefinedRows() const { return FTable->num_rows; }

    bool Next();
    // A field of the current row, its bytes on the handle's current page.
    const MdbField& Field(unsigned index) const { return FFields[index]; }

private:
    [[noreturn]] void Damaged(const std::string& what) const;

    std::string FName;
    MdbHandle* FMdb;
    MdbTableDef* FTable = nullptr;
    std::vector<MdbField> FFields;
};
