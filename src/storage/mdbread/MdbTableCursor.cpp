/*
 * Wraps one libmdb table definition and checks what libmdb returns before it is used. The
 * constructor reads and validates the definition and its columns, then rewinds. Each Next fetches
 * a row, locates its bytes on the current page again and cracks them into FFields, one entry per
 * column in column order. Every failure goes through Damaged, which throws with the table's name
 * attached.
 */
#include "storage/mdbread/MdbTableCursor.h"

#include "storage/mdbread/MdbReadError.h"

#include <cstring>

namespace {

// Only the low 13 bits of a row's start are kept; for example 0x4123 becomes 0x0123.
constexpr int kRowOffsetMask = 0x1fff;
// Jet keeps at most 255 columns in a table.
constexpr unsigned kMaxColumns = 255;

}  // namespace

void TMdbTableCursor::Damaged(const std::string& what) const { ThrowDamaged(what + " таблицы «" + FName + "»"); }

TMdbTableCursor::TMdbTableCursor(MdbCatalogEntry& entry) : FName(entry.object_name), FMdb(entry.mdb) {
    FTable = mdb_read_table(&entry);
    if (!FTable) Damaged("не читается определение");
    if (FTable->num_cols == 0 || FTable->num_cols > kMaxColumns)
        Damaged("неверное число столбцов (" + std::to_string(FTable->num_cols) + ")");
    GPtrArray* columns = mdb_read_columns(FTable);
    if (!columns || columns != FTable->columns || columns->len != FTable->num_cols) Damaged("не читаются столбцы");
    for (unsigned i = 0; i < columns->len; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(columns, i));
        // A name with no zero inside its buffer would let ColumnIndex and the column output read
        // past it.
        if (!column || !std::memchr(column->name, '\0', sizeof column->name)) Damaged("не читаются столбцы");
    }
    FFields.assign(FTable->num_cols, MdbField{});
    mdb_rewind_table(FTable);
}

TMdbTableCursor::~TMdbTableCursor() {
    if (FTable) mdb_free_tabledef(FTable);
}

const MdbColumn& TMdbTableCursor::Column(unsigned index) const {
    return *static_cast<const MdbColumn*>(g_ptr_array_index(FTable->columns, index));
}

int TMdbTableCursor::ColumnIndex(const char* name) const {
    for (unsigned i = 0; i < ColumnCount(); ++i)
        if (g_ascii_strcasecmp(Column(i).name, name) == 0) return static_cast<int>(i);
    return -1;
}

bool TMdbTableCursor::Next() {
    if (!mdb_fetch_row(FTable)) return false;
    int start = 0;
    size_t size = 0;
    // mdb_fetch_row has already advanced cur_row, so the fetched row is cur_row - 1; a cur_row of
    // 0 would give -1.
    if (FTable->cur_row == 0 || mdb_find_row(FMdb, static_cast<int>(FTable->cur_row - 1), &start, &size) != 0)
        Damaged("не читается строка");
    start &= kRowOffsetMask;
    // For example with 4096-byte pages, a row starting at 4000 with size 200 ends at 4200 and is
    // rejected.
    if (size == 0 || start + size > static_cast<size_t>(FMdb->fmt->pg_size)) Damaged("не читается строка");
    if (mdb_crack_row(FTable, start, size, FFields.data()) < 0) Damaged("не читается строка");
    for (unsigned i = 0; i < FFields.size(); ++i) {
        const MdbField& field = FFields[i];
        // Each field must carry its own column number so that Field(i) belongs to Column(i).
        if (field.colnum != static_cast<int>(i)) Damaged("не читается строка");
        // A yes/no value lives in the null mask, not in the row's bytes.
        if (Column(i).col_type != MDB_BOOL && !field.is_null && (field.start < 0 || field.siz < 0 || field.start + field.siz > FMdb->fmt->pg_size))
            Damaged("значение за пределами страницы");
    }
    return true;
}
