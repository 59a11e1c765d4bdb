/*
 * Checks that a path is a readable Jet or ACE base and writes its user tables to an output FILE as
 * tab-separated lines. Open must succeed before WriteStream, which relies on the handle and its
 * engine name. The stream is a header line, an "F" line naming the engine, then for each table a
 * "T" line, one "C" line per column with its type name, "R" lines for rows and an "E" line with
 * the row count, and last a "Z" line with the number of tables. The table list comes from the
 * catalog read through TMdbTableCursor, and values are formatted by MdbValues and StreamFormat.
 * Failures are thrown as TMdbReadError: kNotABase for files that are no usable base, kDamaged for
 * read or write failures.
 */
#include "storage/mdbread/MdbReader.h"

#include "storage/mdbread/MdbTableCursor.h"
#include "storage/mdbread/MdbValues.h"
#include "storage/mdbread/StreamFormat.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Where every Jet base keeps the definition of its catalog table MSysObjects.
constexpr unsigned long kCatalogPage = 2;

// Returns nullptr for a version not listed, which Open rejects as an unknown engine; a non-null
// name is what WriteStream prints on its "F" line.
const char* EngineName(guint32 version) {
    switch (version) {
    case MDB_VER_JET3: return "JET3";
    case MDB_VER_JET4: return "JET4";
    case MDB_VER_ACCDB_2007: return "ACE12";
    case MDB_VER_ACCDB_2010: return "ACE14";
    case MDB_VER_ACCDB_2013: return "ACE15";
    case MDB_VER_ACCDB_2016: return "ACE16";
    case MDB_VER_ACCDB_2019: return "ACE17";
    default: return nullptr;
    }
}

// Types not listed here are written as "other" on the column line.
const char* TypeName(int type) {
    switch (type) {
    case MDB_BOOL: return "bool";
    case MDB_BYTE: return "byte";
    case MDB_INT: return "int";
    case MDB_LONGINT: return "long";
    case MDB_MONEY: return "money";
    case MDB_FLOAT: return "float";
    case MDB_DOUBLE: return "double";
    case MDB_DATETIME: return "datetime";
    case MDB_TEXT: return "text";
    case MDB_MEMO: return "memo";
    case MDB_NUMERIC: return "numeric";
    case MDB_REPID: return "guid";
    case MDB_BINARY: return "binary";
    case MDB_OLE: return "ole";
    default: return "other";
    }
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// Every Jet and ACE base begins with its page 0, which names the engine at byte 4.
bool HasJetSignature(const std::string& path) {
    // Each signature is 15 characters plus its terminating zero, so head holds 20 bytes: four
    // leading bytes and the 16 compared at offset 4, terminator included.
    static const char kJet[] = "Standard Jet DB";
    static const char kAce[] = "Standard ACE DB";
    char head[4 + sizeof kJet] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened, or is shorter than 20 bytes, fails the check and is reported
    // as not a base.
    if (!file) return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return got == sizeof head && head[0] == 0 &&
           (std::memcmp(head + 4, kJet, sizeof kJet) == 0 || std::memcmp(head + 4, kAce, sizeof kAce) == 0);
}

// Case-insensitive, so a name starting with "msys" in any case is left out as well.
bool IsSystemTableName(const char* name) { return g_ascii_strncasecmp(name, "MSys", 4) == 0; }

}  // namespace

TMdbReader::~TMdbReader() {
    if (FMdb) mdb_close(FMdb);
}

void TMdbReader::Open(const std::string& path) {
    constexpr int kNotABase = TMdbReadError::kNotABase;
    // The cheap checks come first, so a missing path, a folder or a file without the signature is
    // rejected before libmdb reads it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw TMdbReadError{kNotABase, "файл " + Quoted(path) + " не найден или недоступен"};
    if (!S_ISREG(info.st_mode)) throw TMdbReadError{kNotABase, Quoted(path) + " не является файлом"};
    if (!HasJetSignature(path))
        throw TMdbReadError{kNotABase, "файл " + Quoted(path) + " не является базой Jet (.mdb)"};
    // Read-only: libmdb then opens the file for reading only and never writes it.
    FMdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    // FMdb is stored before this check, so the destructor closes the handle even when this or a
    // later check throws.
    if (!FMdb || !FMdb->f || !FMdb->fmt || (FMdb->fmt->pg_size != 2048 && FMdb->fmt->pg_size != 4096))
        throw TMdbReadError{kNotABase, "файл " + Quoted(path) + " не является базой Jet (.mdb)"};
    if (!EngineName(FMdb->f->jet_version))
        throw TMdbReadError{kNotABase, "файл " + Quoted(path) + " записан неизвестной версией Jet"};
    // Without the conversion libmdb would run past its text buffers.
    if (FMdb->iconv_in == reinterpret_cast<iconv_t>(-1))
        throw TMdbReadError{kNotABase,
                            "кодовая страница базы " + std::to_string(FMdb->f->code_page) + " не поддерживается"};
}

void TMdbReader::Emit(const std::string& line) {
    // Each line gets a trailing newline; a short write or a failed newline stops the stream with
    // kDamaged.
    if (std::fwrite(line.data(), 1, line.size(), FOut) != line.size() || std::fputc('\n', FOut) == EOF)
        throw TMdbReadError{TMdbReadError::kDamaged, "не удалось передать прочитанное"};
}

// The catalog is read here rather than by libmdb, which would also parse every object's
// property blob, and that parser can be made to loop for minutes by a damaged file. Tables need
// only their name, kind, flags and page.
std::vector<MdbCatalogEntry> TMdbReader::ReadUserTables() {
    // The entry is built by hand for the fixed catalog page, so the cursor reads MSysObjects
    // without libmdb's own catalog parsing.
    MdbCatalogEntry catalog{};
    catalog.mdb = FMdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = kCatalogPage;
    std::strcpy(catalog.object_name, "MSysObjects");
    TMdbTableCursor cursor(catalog);
    const int id = cursor.ColumnIndex("Id");
    const int name = cursor.ColumnIndex("Name");
    const int type = cursor.ColumnIndex("Type");
    const int flags = cursor.ColumnIndex("Flags");
    // Whole and Text below expect exactly these types, so a catalog whose columns are missing or
    // typed otherwise counts as damaged.
    if (id < 0 || name < 0 || type < 0 || flags < 0 || cursor.Column(id).col_type != MDB_LONGINT ||
        cursor.Column(name).col_type != MDB_TEXT || cursor.Column(type).col_type != MDB_INT ||
        cursor.Column(flags).col_type != MDB_LONGINT)
        ThrowDamaged("нет списка таблиц");
    std::vector<MdbCatalogEntry> tables;
    while (cursor.Next()) {
        const MdbField& idField = cursor.Field(id);
        const MdbField& nameField = cursor.Field(name);
        const MdbField& typeField = cursor.Field(type);
        const MdbField& flagsField = cursor.Field(flags);
        // Rows lacking an id, name or type are skipped, while a null Flags is taken as 0.
        if (idField.is_null || nameField.is_null || typeField.is_null) continue;
        if (MdbValues::Whole(FMdb, cursor.Column(type), typeField) != MDB_TABLE) continue;
        MdbCatalogEntry entry{};
        entry.mdb = FMdb;
        entry.object_type = MDB_TABLE;
        // Only the low 24 bits of the Id are kept as the page; for example Id 0x0F000010 gives
        // page 16.
        entry.table_pg = static_cast<unsigned long>(MdbValues::Whole(FMdb, cursor.Column(id), idField)) & 0x00ffffffu;
        entry.flags = flagsField.is_null ? 0 : static_cast<int>(MdbValues::Whole(FMdb, cursor.Column(flags), flagsField));
        const std::string text = MdbValues::Text(FMdb, cursor.Column(name), nameField);
        // The length limit keeps strcpy inside object_name; an empty name is rejected as well.
        if (text.empty() || text.size() > MDB_MAX_OBJ_NAME) ThrowDamaged("неверное имя таблицы");
        std::strcpy(entry.object_name, text.c_str());
        if (mdb_is_user_table(&entry) && !IsSystemTableName(entry.object_name)) tables.push_back(entry);
    }
    return tables;
}

void TMdbReader::WriteStream(bool withRows) {
    Emit("ZAROMDB\t1");
    // Open has already rejected unknown versions, so EngineName is not null here.
    Emit(std::string("F\t") + EngineName(FMdb->f->jet_version));
    // Complete before any table is read: each table keeps a pointer to its entry.
    std::vector<MdbCatalogEntry> tables = ReadUserTables();
    for (MdbCatalogEntry& entry : tables) WriteTable(entry, withRows);
    Emit("Z\t" + std::to_string(tables.size()));
    // Flushing makes a write error held back by stdio buffering show up here as a failure instead
    // of going unnoticed.
    if (std::fflush(FOut) != 0) throw TMdbReadError{TMdbReadError::kDamaged, "не удалось передать прочитанное"};
}

void TMdbReader::WriteTable(MdbCatalogEntry& entry, bool withRows) {
    TMdbTableCursor cursor(entry);
    std::string line = "T";
    StreamFormat::AppendText(line, entry.object_name);
    Emit(line);
    for (unsigned i = 0; i < cursor.ColumnCount(); ++i) {
        const MdbColumn& column = cursor.Column(i);
        line = "C";
        StreamFormat::AppendText(line, MdbValues::ValidUtf8(column.name));
        line += '\t';
        line += TypeName(column.col_type);
        Emit(line);
    }
    unsigned long long rows = 0;
    if (withRows) {
        for (; cursor.Next(); ++rows) {
            line = "R";
            for (unsigned i = 0; i < cursor.ColumnCount(); ++i)
                MdbValues::Append(FMdb, line, cursor.Column(i), cursor.Field(i));
            Emit(line);
        }
    } else {
        // Without rows the count is the one stored in the table definition, which need not match
        // the rows actually present.
        rows = cursor.DefinedRows();
    }
    // In row mode this is the number of "R" lines just written.
    Emit("E\t" + std::to_string(rows));
}
