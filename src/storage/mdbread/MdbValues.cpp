#include "storage/mdbread/MdbValues.h"

#include "storage/mdbread/MdbReadError.h"
#include "storage/mdbread/StreamFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace MdbValues {
namespace {

constexpr int kMemoHeader = 12;

std::uint64_t ReadLittleEndian(const unsigned char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

double ReadDouble(const unsigned char* bytes) {
    const std::uint64_t bits = ReadLittleEndian(bytes, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float ReadSingle(const unsigned char* bytes) {
    const auto bits = static_cast<std::uint32_t>(ReadLittleEndian(bytes, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The fewest bytes a stored value of the type takes; 0 for types read by length.
int StoredSize(int type) {
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_FLOAT: return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

const unsigned char* Bytes(MdbHandle* mdb, const MdbColumn& column, const MdbField& field) {
    if (field.siz < StoredSize(column.col_type)) ThrowDamaged("значение короче своего типа");
    return mdb->pg_buf + field.start;
}

// libmdb converts a text into a buffer of its bind size and cuts off whatever does not fit, so
// the size is set from the stored length first: at most three bytes of UTF-8 per stored byte.
size_t TextBufferFor(size_t storedBytes) { return std::max<size_t>(MDB_BIND_SIZE, storedBytes * 4 + 64); }

// How many stored bytes a memo may expand to, read from its 12-byte head.
size_t MemoStoredBytes(const unsigned char* head, int fieldSize, ssize_t pageSize) {
    const auto length = static_cast<std::uint32_t>(ReadLittleEndian(head, 4));
    if (length & 0x80000000u) return static_cast<size_t>(fieldSize - kMemoHeader);  // in the row itself
    if (length & 0x40000000u) return static_cast<size_t>(pageSize);                 // on one other page
    return length & 0x00ffffffu;                                                     // over several pages
}

std::string GuidText(const unsigned char* b) {
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::string Numeric(MdbHandle* mdb, const MdbColumn& column, const MdbField& field) {
    Bytes(mdb, column, field);
    if (column.col_prec < 1 || column.col_prec > 28 || column.col_scale < 0 || column.col_scale > column.col_prec)
        ThrowDamaged("неверная точность числа");
    gchar* text = mdb_numeric_to_string(mdb, field.start, column.col_scale, column.col_prec);
    if (!text) ThrowDamaged("не читается число");
    std::string result = text;
    g_free(text);
    return result;
}

}  // namespace

std::string Text(MdbHandle* mdb, const MdbColumn& column, const MdbField& field) {
    size_t stored = static_cast<size_t>(field.siz);
    if (column.col_type == MDB_MEMO && field.siz >= kMemoHeader)
        stored = MemoStoredBytes(mdb->pg_buf + field.start, field.siz, mdb->fmt->pg_size);
    mdb_set_bind_size(mdb, TextBufferFor(stored));
    gchar* text = mdb_col_to_string(mdb, mdb->pg_buf, field.start, column.col_type, field.siz);
    if (!text) ThrowDamaged("не читается текст");
    std::string result = ValidUtf8(text);
    g_free(text);
    return result;
}

// libmdb's conversion yields UTF-8; a damaged file must not smuggle anything else through.
std::string ValidUtf8(const char* text) {
    if (g_utf8_validate(text, -1, nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string result = valid;
    g_free(valid);
    return result;
}

std::int64_t Whole(MdbHandle* mdb, const MdbColumn& column, const MdbField& field) {
    const unsigned char* bytes = Bytes(mdb, column, field);
    switch (column.col_type) {
    case MDB_BYTE: return bytes[0];
    case MDB_INT: return static_cast<std::int16_t>(ReadLittleEndian(bytes, 2));
    case MDB_LONGINT: return static_cast<std::int32_t>(ReadLittleEndian(bytes, 4));
    default: ThrowDamaged("столбец другого типа");
    }
}

void Append(MdbHandle* mdb, std::string& line, const MdbColumn& column, const MdbField& field) {
    // A yes/no column keeps its value in the null mask: a set bit is yes (Jet's -1).
    if (column.col_type == MDB_BOOL) return StreamFormat::AppendInteger(line, field.is_null ? 0 : 1);
    if (field.is_null) return StreamFormat::AppendNull(line);
    switch (column.col_type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return StreamFormat::AppendInteger(line, Whole(mdb, column, field));
    case MDB_MONEY:
        return StreamFormat::AppendMoney(line, static_cast<std::int64_t>(ReadLittleEndian(Bytes(mdb, column, field), 8)));
    case MDB_FLOAT: return StreamFormat::AppendReal(line, ReadSingle(Bytes(mdb, column, field)));
    case MDB_DOUBLE: return StreamFormat::AppendReal(line, ReadDouble(Bytes(mdb, column, field)));
    case MDB_DATETIME:
        return StreamFormat::AppendReal(line, StreamFormat::LinearDays(ReadDouble(Bytes(mdb, column, field))));
    case MDB_REPID: return StreamFormat::AppendText(line, GuidText(Bytes(mdb, column, field)));
    case MDB_NUMERIC: return StreamFormat::AppendText(line, Numeric(mdb, column, field));
    case MDB_TEXT:
    case MDB_MEMO: return StreamFormat::AppendText(line, Text(mdb, column, field));
    default: return StreamFormat::AppendNull(line);  // binary, OLE objects and others are not carried
    }
}

}  // namespace MdbValues
