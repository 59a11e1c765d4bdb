/*
 * Takes the parser's callbacks per old table, BeginTable, then Row for each record, then EndTable,
 * between Open and Finish. Open starts a single transaction on the existing empty file, runs the
 * schema and reads back each table's columns and declared types. BeginTable matches stream columns
 * to them and prepares one insert; Row converts every value through Convert and binds it. Config
 * rows are held in FConfigRows until EndTable applies the minimum-version check and Finish writes
 * them, then commits, checks integrity and closes. Failures keep the first message in FError and
 * set FOldFileUnusable when the old file itself is at fault.
 */
#include "storage/OldBaseWriter.h"

#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "storage/DatabaseError.h"
#include "storage/Schema.h"
#include "storage/TimeHelpers.h"

namespace {

// Lower-case names, because Convert compares them with the lower-cased target column.
const QStringList kBooleanColumns{"completed", "timeplanstartisplan", "notshowinworkday"};
const QStringList kJobTimes{"timeplanstart", "timeplanexecution", "timefactexecution"};
const QStringList kTaskDates{"dateplanstart", "dateplancompletion", "datefactstart",
                             "datefactcompletion"};

// Identifier quoting for SQL text: embedded quotes are doubled, so a"b becomes "a""b".
QString Quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

bool IsNumber(const QVariant& value) {
    // Only values that already arrive as numbers; strings are parsed by Convert.
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

// A Single of the old file arrives widened to double (0.15 as 0.15000000596046448): back to the
// digits it was typed with.
double Narrowed(double value, const QString& sourceType) {
    // Seven significant digits is single precision: 0.15000000596046448 prints as 0.15 and reads
    // back as 0.15; other source types pass unchanged.
    return sourceType == QLatin1String("float") ? QString::number(value, 'g', 7).toDouble() : value;
}

}  // namespace

TOldBaseWriter::~TOldBaseWriter() {
    Close();
}

void TOldBaseWriter::Close() {
    if (FInsert) sqlite3_finalize(FInsert);
    FInsert = nullptr;
    if (FDb) sqlite3_close_v2(FDb);
    FDb = nullptr;
}

// The first message is kept, so the cascade of later failures from the same cause does not hide
// it.
bool TOldBaseWriter::Fail(const QString& message) {
    if (FError.isEmpty()) FError = message;
    return false;
}

bool TOldBaseWriter::SqlFail() {
    const int code = FDb ? sqlite3_extended_errcode(FDb) : SQLITE_ERROR;
    // The low byte of an extended code is its primary code, so every kind of constraint violation
    // lands here.
    if ((code & 0xff) == SQLITE_CONSTRAINT) {
        // Only a damaged old file repeats a record number.
        FOldFileUnusable = true;
        return Fail(QStringLiteral("в таблице ") + FSourceTable +
                    QStringLiteral(" повторяются номера записей"));
    }
    return Fail(EDatabaseError::RussianText(
        code, FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString()));
}

bool TOldBaseWriter::Exec(const QString& sql) {
    return sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK ||
           SqlFail();
}

bool TOldBaseWriter::Open(const QString& path) {
    // Without SQLITE_OPEN_CREATE the file must already exist, which is what the temporary file
    // provides.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return SqlFail();
    // Nothing becomes permanent until the commit in Finish.
    if (!Exec(QStringLiteral("begin"))) return false;
    for (const QString& statement : SchemaStatements())
        if (!Exec(statement)) return false;
    return ReadTargets();
}

bool TOldBaseWriter::ReadTargets() {
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(FDb,
                       "select name from sqlite_master where type='table' and name not like "
                       "'sqlite%' order by rowid",
                       -1, &tables, nullptr);
    // sqlite_master rowid order is creation order, so Rows and MissingTables follow the schema;
    // internal sqlite tables are left out.
    while (sqlite3_step(tables) == SQLITE_ROW) {
        TTarget target;
        target.Name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        // The index is the target's position before it is appended.
        FTargetByName.insert(target.Name.toLower(), FTargets.size());
        FTargets << target;
    }
    sqlite3_finalize(tables);
    for (TTarget& target : FTargets) {
        sqlite3_stmt* columns = nullptr;
        sqlite3_prepare_v2(
            FDb,
            QStringLiteral("pragma table_info(%1)").arg(Quoted(target.Name)).toUtf8().constData(),
            -1, &columns, nullptr);
        while (sqlite3_step(columns) == SQLITE_ROW) {
            target.Columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
            target.Types << QString::fromUtf8(
                                reinterpret_cast<const char*>(sqlite3_column_text(columns, 2)))
                                .toLower();
        }
        sqlite3_finalize(columns);
    }
    // A schema that created no table is a failure.
    return !FTargets.isEmpty() || Fail(QStringLiteral("Новая база не создана."));
}

bool TOldBaseWriter::BeginTable(const QString& name, const QList<TMdbColumn>& columns) {
    FSourceTable = name;
    // -1 for a table with no target: its rows are counted but not written, and EndTable lists it
    // as unknown.
    FCurrent = FTargetByName.value(name.toLower(), -1);
    FMappings.clear();
    FBaseJobColumn = -1;
    FModifiedParameter = -1;
    FRowCount = 0;
    FIsConfig = false;
    // Drops the previous table's statement in case its EndTable never came.
    if (FInsert) sqlite3_finalize(FInsert);
    FInsert = nullptr;
    if (Progress) Progress(name, 0);
    if (FCurrent < 0) return true;
    const TTarget& target = FTargets[FCurrent];
    // A second occurrence of one of our tables in the stream means the old file is damaged.
    if (FSeenTables.contains(target.Name.toLower())) {
        FOldFileUnusable = true;
        return Fail(QStringLiteral("таблица ") + name + QStringLiteral(" встречается дважды"));
    }
    FSeenTables << target.Name.toLower();
    FIsConfig = target.Name == QLatin1String("Config");
    const bool isJob = target.Name == QLatin1String("Job");
    QStringList used;
    FConfigColumns = {-1, -1, -1};
    for (int i = 0; i < columns.size(); ++i) {
        // The anchored, escaped pattern makes indexOf an exact, case-insensitive name match.
        const int column = target.Columns.indexOf(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(columns[i].Name) + QLatin1Char('$'),
            QRegularExpression::CaseInsensitiveOption));
        // Only the first fidbaseJob of Job is held back to produce Modified in Row; any further
        // one goes through normal matching.
        if (isJob &&
            columns[i].Name.compare(QLatin1String("fidbaseJob"), Qt::CaseInsensitive) == 0 &&
            FBaseJobColumn < 0) {
            FBaseJobColumn = i;
            FBaseJobType = columns[i].Type;
            continue;
        }
        // A second source column mapping to an already used target column, such as names differing
        // only in case, is reported as unknown.
        if (column < 0 || used.contains(target.Columns[column])) {
            FResult.UnknownColumns[name] << columns[i].Name;
            continue;
        }
        used << target.Columns[column];
        if (FIsConfig) {
            // Config rows are gathered and written after the version gate; their own number is
            // not carried, the key names the row.
            const int slot = QStringList{"codestring", "NumericConfig", "NameString"}.indexOf(
                target.Columns[column]);
            if (slot >= 0) FConfigColumns[slot] = i;
            continue;
        }
        // Target is the mapping's position, so its SQL parameter number is Target + 1.
        FMappings << TMapping{i, int(FMappings.size()), target.Columns[column],
                              target.Types[column], columns[i].Type};
    }
    if (FIsConfig) return true;
    QStringList names;
    for (const TMapping& mapping : FMappings) names << Quoted(mapping.Column);
    // Modified is derived only when the stream brought no Modified column of its own.
    if (FBaseJobColumn >= 0 && !used.contains(QLatin1String("Modified"))) {
        FModifiedParameter = int(names.size());
        names << Quoted(QStringLiteral("Modified"));
    }
    if (names.isEmpty()) return true;  // rows without a single known column carry nothing
    const QString sql =
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(Quoted(target.Name), names.join(QLatin1Char(',')),
                 QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (sqlite3_prepare_v2(FDb, sql.toUtf8().constData(), -1, &FInsert, nullptr) != SQLITE_OK)
        return SqlFail();
    return true;
}

QVariant TOldBaseWriter::Convert(const QVariant& value, const TMapping& mapping,
                                 bool& dropped) const {
    const QString column = mapping.Column.toLower();
    // Examples: missing gives 0, -1 gives 1, 0 gives 0, text that is not a number gives 0 and
    // counts as dropped.
    if (kBooleanColumns.contains(column)) {
        // Yes/no columns of the old file hold -1 for yes; a missing one is no.
        bool isNumber = false;
        const double number = value.isValid() ? value.toString().toDouble(&isNumber) : 0;
        if (value.isValid() && !isNumber) dropped = true;
        return qlonglong(number != 0);
    }
    if (!value.isValid()) return QVariant();
    QVariant result;
    // A text target keeps strings as they are; a double is narrowed and written with 15
    // significant digits, so a Single 0.15 becomes "0.15".
    if (mapping.Type == QLatin1String("text")) {
        if (value.typeId() == QMetaType::Double)
            return QString::number(Narrowed(value.toDouble(), mapping.SourceType), 'g', 15);
        return value.toString();
    }
    double number = 0;
    if (IsNumber(value)) {
        number = Narrowed(value.toDouble(), mapping.SourceType);
    } else {
        bool ok = false;
        // Text for a numeric column is parsed: " 12 " gives 12, while "abc" or an infinity is left
        // empty and counted as dropped.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            dropped = true;
            return QVariant();
        }
    }
    // Integers already in range are kept exactly; doubles are rounded half away from zero (2.5 to
    // 3), and magnitudes of 9e18 or more, beyond what qlonglong holds with margin, are dropped.
    if (mapping.Type == QLatin1String("integer")) {
        if (value.typeId() == QMetaType::LongLong)
            result = value;
        else if (std::fabs(number) < 9e18)
            result = qlonglong(std::llround(number));
        else {
            dropped = true;
            return QVariant();
        }
    } else {
        result = number;
    }
    // The zero and NULL rules of the record saves.
    if (column.startsWith(QLatin1String("fid")) && result.toDouble() == 0) return QVariant();
    // Any nonzero Modified becomes exactly 1, zero becomes NULL.
    if (column == QLatin1String("modified"))
        return result.toDouble() == 0 ? QVariant() : QVariant(qlonglong(1));
    if (FTargets[FCurrent].Name == QLatin1String("Job")) {
        if (kJobTimes.contains(column)) {
            // Job times are kept only when both the time of day and the normalised value are
            // nonzero; the raw number is used, not the rounded result.
            const double time = NormaliseTime(number);
            return TimeOfDayMs(number) != 0 && time != 0 ? QVariant(time) : QVariant();
        }
        if (column == QLatin1String("jobdate")) return DateOf(number);
    }
    // A task date whose day part is 0 becomes NULL; any other keeps the converted value.
    if (FTargets[FCurrent].Name == QLatin1String("Task") && kTaskDates.contains(column) &&
        DateOf(number) == 0)
        return QVariant();
    return result;
}

bool TOldBaseWriter::Row(const QVariantList& values) {
    ++FRowCount;
    // Progress is reported every 256 rows; EndTable reports the final count.
    if (FRowCount % 256 == 0 && Progress) Progress(FSourceTable, FRowCount);
    if (FCurrent < 0) return true;
    if (FIsConfig) {
        QVariantList row;
        // Config rows keep key, number, text; a column absent from the stream leaves an invalid
        // value.
        for (int index : FConfigColumns) row << (index < 0 ? QVariant() : values[index]);
        FConfigRows << row;
        return true;
    }
    if (!FInsert) return true;
    // Reset before rebinding; clearing the bindings makes any parameter not bound below NULL.
    sqlite3_reset(FInsert);
    sqlite3_clear_bindings(FInsert);
    qint64 dropped = 0;
    auto bind = [this](int parameter, const QVariant& value) {
        if (!value.isValid()) return sqlite3_bind_null(FInsert, parameter);
        if (value.typeId() == QMetaType::LongLong)
            return sqlite3_bind_int64(FInsert, parameter, value.toLongLong());
        if (value.typeId() == QMetaType::Double)
            return sqlite3_bind_double(FInsert, parameter, value.toDouble());
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local QByteArray ends with the
        // lambda.
        return sqlite3_bind_text(FInsert, parameter, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT);
    };
    for (const TMapping& mapping : FMappings) {
        bool wasDropped = false;
        const QVariant value = Convert(values[mapping.Source], mapping, wasDropped);
        if (wasDropped) ++dropped;
        if (bind(mapping.Target + 1, value) != SQLITE_OK) return SqlFail();
    }
    if (FModifiedParameter >= 0) {
        // The former mark of a copy changed on its own: yes (-1) becomes Modified 1.
        const QVariant mark = values[FBaseJobColumn];
        // -1 means yes for any source type; 1 counts as yes only when the source column is bool.
        const bool changed =
            mark.isValid() && (mark.toLongLong() == -1 ||
                               (FBaseJobType == QLatin1String("bool") && mark.toLongLong() == 1));
        if (bind(FModifiedParameter + 1, changed ? QVariant(qlonglong(1)) : QVariant()) !=
            SQLITE_OK)
            return SqlFail();
    }
    // Dropped values are totalled per target table across all its rows.
    if (dropped) FResult.DroppedValues[FTargets[FCurrent].Name] += dropped;
    return sqlite3_step(FInsert) == SQLITE_DONE || SqlFail();
}

bool TOldBaseWriter::EndTable(qint64 rows) {
    if (Progress) Progress(FSourceTable, rows);
    if (FInsert) sqlite3_finalize(FInsert);
    FInsert = nullptr;
    if (FCurrent < 0) {
        FResult.UnknownTables << qMakePair(FSourceTable, rows);
        return true;
    }
    FResult.Rows << qMakePair(FTargets[FCurrent].Name, rows);
    if (!FIsConfig) return true;
    // A base made for a newer program is refused before anything more is read.
    QString version = QStringLiteral("0.0.0"), minProgram = QStringLiteral("0.0.0");
    // Keys match case-insensitively; a later row with the same key overrides an earlier one, and a
    // missing key stays 0.0.0.
    for (const QVariantList& row : FConfigRows) {
        const QString key = row[0].toString();
        if (key.compare(QLatin1String("verbase"), Qt::CaseInsensitive) == 0 && row[2].isValid())
            version = row[2].toString();
        if (key.compare(QLatin1String("minverprog"), Qt::CaseInsensitive) == 0 && row[2].isValid())
            minProgram = row[2].toString();
    }
    // This failure does not mark the old file unusable, so Run shows the message as it stands.
    if (CompareVersions(kProgramVersion, minProgram) < 0)
        return Fail(QStringLiteral("Для работы с выбранной базой (версия ") + version +
                    QStringLiteral(") требуется более новая версия программы (") + minProgram +
                    QStringLiteral(") чем текущая (") + kProgramVersion + QStringLiteral(")"));
    return true;
}

bool TOldBaseWriter::WriteConfig() {
    // Starts from the current structure's minimum and only ever rises to a larger value found in
    // the old base.
    QString minProgram = kMinProgramVersion;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(
            FDb, "insert into Config (codestring, NumericConfig, NameString) values (?, ?, ?)", -1,
            &insert, nullptr) != SQLITE_OK)
        return SqlFail();
    bool ok = true;
    for (const QVariantList& row : FConfigRows) {
        const QString key = row[0].toString();
        // The old verbase row is not copied.
        if (key.compare(QLatin1String("verbase"), Qt::CaseInsensitive) == 0) continue;
        if (key.compare(QLatin1String("minverprog"), Qt::CaseInsensitive) == 0) {
            // The new base is of the current structure; an old base that asked for a later program
            // than that structure needs keeps asking for it.
            if (row[2].isValid() && CompareVersions(row[2].toString(), minProgram) > 0)
                minProgram = row[2].toString();
            continue;
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        const QByteArray keyText = key.toUtf8(), text = row[2].toString().toUtf8();
        if (row[0].isValid())
            sqlite3_bind_text(insert, 1, keyText.constData(), int(keyText.size()),
                              SQLITE_TRANSIENT);
        bool isNumber = false;
        // The number is bound only when it parses and is finite; otherwise the column stays NULL.
        const double number = row[1].toString().toDouble(&isNumber);
        if (row[1].isValid() && isNumber && std::isfinite(number))
            sqlite3_bind_double(insert, 2, number);
        if (row[2].isValid())
            sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            ok = SqlFail();
            break;
        }
    }
    sqlite3_finalize(insert);
    if (!ok) return false;
    sqlite3_stmt* update = nullptr;
    // Touches only an existing row whose key is exactly minverprog; when there is none, nothing
    // changes and the step still succeeds.
    if (sqlite3_prepare_v2(FDb, "update Config set NameString=? where codestring='minverprog'", -1,
                           &update, nullptr) != SQLITE_OK)
        return SqlFail();
    const QByteArray text = minProgram.toUtf8();
    sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(update) == SQLITE_DONE || SqlFail();
    sqlite3_finalize(update);
    return ok;
}

bool TOldBaseWriter::Finish() {
    bool ok = true;
    // If no table of ours was met at all, the old file is judged unusable.
    if (FSeenTables.isEmpty()) {
        FOldFileUnusable = true;
        ok = Fail(QStringLiteral("в нём нет ни одной таблицы базы ZARO"));
    }
    for (const TTarget& target : FTargets)
        if (!FSeenTables.contains(target.Name.toLower()) && target.Name != kDeletionLogTable)
            FResult.MissingTables << target.Name;
    // On an earlier failure WriteConfig and the commit are skipped, and the close below leaves the
    // transaction uncommitted.
    ok = ok && WriteConfig() && Exec(QStringLiteral("commit"));
    if (ok) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(FDb, "pragma integrity_check", -1, &check, nullptr);
        const bool whole =
            sqlite3_step(check) == SQLITE_ROW &&
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        if (!whole) ok = Fail(QStringLiteral("Новая база не прошла проверку целостности."));
    }
    if (FInsert) sqlite3_finalize(FInsert);
    FInsert = nullptr;
    // A failing close becomes the error only if everything before it succeeded.
    if (FDb && sqlite3_close_v2(FDb) != SQLITE_OK && ok) ok = SqlFail();
    FDb = nullptr;
    return ok;
}
