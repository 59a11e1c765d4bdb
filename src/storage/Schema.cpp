/*
 * Builds the base structure for SQLite and PostgreSQL and writes new SQLite base files.
 * SchemaStatements is the one list of tables, indexes and version rows. ServerSchemaStatements
 * rewrites that list for PostgreSQL and adds folding functions in front of it, while
 * CreateBaseFile runs it in one transaction on a temporary file. IsNameColumn and NameOrderTerm
 * let callers apply the Russian collation in an order by, not in the stored columns.
 */
#include "storage/Schema.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>

#include "storage/DatabaseError.h"
#include "storage/SqlFunctions.h"

// Only the part after the last dot counts, trimmed and compared without case, so "Task.nametask"
// and " NameTask" both match while "NameTaskOld" does not.
bool IsNameColumn(const QString& column) {
    static const QStringList names{
        QStringLiteral("PlanJob"),      QStringLiteral("NameTask"),       QStringLiteral("NameCustomer"),
        QStringLiteral("NamePerson"),   QStringLiteral("NameProject"),    QStringLiteral("NameImportance"),
        QStringLiteral("NameKindJob"),  QStringLiteral("NameJobPlace"),   QStringLiteral("TextReminder"),
        QStringLiteral("NameEvent")};
    return names.contains(column.section(QLatin1Char('.'), -1).trimmed(), Qt::CaseInsensitive);
}

// The column is the text before the first space, and the rest, such as "desc", is kept after the
// collation: "Job.PlanJob desc" becomes "Job.PlanJob collate " plus kRussianCollation plus "
// desc". Other terms come back exactly as given, untrimmed.
QString NameOrderTerm(const QString& term) {
    const QString trimmed = term.trimmed();
    const QString column = trimmed.section(QLatin1Char(' '), 0, 0);
    if (!IsNameColumn(column)) return term;
    const QString rest = trimmed.section(QLatin1Char(' '), 1);
    QString result = column + QStringLiteral(" collate ") + QLatin1String(kRussianCollation);
    if (!rest.isEmpty()) result += QLatin1Char(' ') + rest;
    return result;
}

QStringList SchemaStatements() {
    // Dates, times and durations are REAL day counts; booleans 0/1; missing references NULL.
    return {
        QStringLiteral("pragma application_id=1514230351"),
        QStringLiteral("create table Job (IDJob integer primary key autoincrement, JobSettingDate real, "
                       "JobDate real, PlanJob text, PlanJobDescription text, TimePlanStart real, "
                       "TimePlanStartisPlan integer default 0, TimePlanExecution real, "
                       "TimeFactExecution real, Completed integer default 0, Maked text, "
                       "NotShowInWorkDay integer default 0, RemindFor integer, FIDTask integer, "
                       "FIDJobPlace integer, FIDKindJob integer, FidImportance integer, "
                       "FidCustomer integer, FidPerson integer, FidProject integer, "
                       "FidPeriodicity integer, Modified integer)"),
        QStringLiteral("create table Periodicity (idPeriodicity integer primary key autoincrement, "
                       "DateBegin real, DateEnd real, NumRepeat integer, KindPeriodicity integer, "
                       "NumDay integer, dayOfWeek integer, NumMonth integer)"),
        QStringLiteral("create table Task (IDTask integer primary key autoincrement, NameTask text, "
                       "FIDParentTask integer, DateSettingDate real, DatePlanStart real, "
                       "DatePlanCompletion real, DateFactStart real, DateFactCompletion real, "
                       "Laboriousness real, Percent integer, TaskPriority integer, Note text, "
                       "Results text, FIDTaskSource integer, FIDExecutionplace integer, "
                       "FIDPerson integer, FIDCustomer integer, FIDImportance integer, "
                       "FIDProject integer)"),
        QStringLiteral("create table Customer (IDCustomer integer primary key autoincrement, "
                       "NameCustomer text, PhoneCustomer text, AddressCustomer text, "
                       "FIDImportance integer)"),
        QStringLiteral("create table Person (IDPerson integer primary key autoincrement, "
                       "NamePerson text, PhonePerson text, AddressPerson text, FIDCustomer integer, "
                       "FIDImportance integer)"),
        QStringLiteral("create table Project (IDProject integer primary key autoincrement, "
                       "NameProject text, FIDCustomer integer, FIDPerson integer, "
                       "FIDImportance integer)"),
        QStringLiteral("create table Importance (IDImportance integer primary key autoincrement, "
                       "NameImportance text, Weight real)"),
        QStringLiteral("create table KindJob (IDKindJob integer primary key autoincrement, "
                       "NameKindJob text)"),
        QStringLiteral("create table JobPlace (IDJobPlace integer primary key autoincrement, "
                       "NameJobPlace text)"),
        QStringLiteral("create table Reminder (idReminder integer primary key autoincrement, "
                       "FIDJob integer, DateTimeReminder real, TextReminder text)"),
        QStringLiteral("create table Events (IDEvent integer primary key autoincrement, "
                       "NameEvent text, DayEvent integer, MonthEvent integer, YearEvent integer, "
                       "TypeofEvent integer)"),
        QStringLiteral("create table Config (IDConfig integer primary key autoincrement, "
                       "codestring text, NumericConfig real, NameString text)"),
        DeletionLogStatement(),
        QStringLiteral("create index JobByDate on Job (JobDate)"),
        QStringLiteral("create index JobByTask on Job (FIDTask)"),
        QStringLiteral("create index JobBySeries on Job (FidPeriodicity)"),
        QStringLiteral("create index TaskByParent on Task (FIDParentTask)"),
        QStringLiteral("create index ReminderByJob on Reminder (FIDJob)"),
        QStringLiteral("create index ReminderByMoment on Reminder (DateTimeReminder)"),
        QStringLiteral("create index ConfigByKey on Config (codestring)"),
        QStringLiteral("insert into Config (codestring, NameString) values ('verbase', '%1')").arg(kBaseVersion),
        QStringLiteral("insert into Config (codestring, NameString) values ('minverprog', '%1')").arg(kMinProgramVersion),
    };
}

// SchemaStatements embeds this same statement, so a new base and an upgraded one get identical
// deletion log columns.
QString DeletionLogStatement() {
    // The deleted rows are JSON text: table by table, each row as its columns and values.
    return QStringLiteral("create table %1 (IDDeletion integer primary key autoincrement, "
                          "DeletedAt real, Program integer, Description text, DeletedRows text)")
        .arg(kDeletionLogTable);
}

QStringList ServerSchemaStatements() {
    // Word boundaries limit the rewrite to whole type words, so a name that merely contains
    // "integer" or "real" stays as it is.
    static const QRegularExpression integer(QStringLiteral("\\binteger\\b"));
    static const QRegularExpression real(QStringLiteral("\\breal\\b"));
    // zaro_fold lowers text under the ru-RU ICU collation and turns "ё" into "е". The two like
    // functions compare folded texts, and ~~ and !~~, the operator names PostgreSQL gives LIKE and
    // NOT LIKE, are declared over them for text pairs. Being strict, each function gives NULL for
    // a NULL argument.
    QStringList statements{
        QStringLiteral("create function zaro_fold(t text) returns text language sql immutable strict parallel safe "
                       "as $$select pg_catalog.translate(pg_catalog.lower(t collate \"ru-RU-x-icu\"), 'ё', 'е')$$"),
        QStringLiteral("create function zaro_like(t text, p text) returns boolean language sql immutable strict "
                       "parallel safe as $$select pg_catalog.textlike(zaro_fold(t), zaro_fold(p))$$"),
        QStringLiteral("create function zaro_not_like(t text, p text) returns boolean language sql immutable strict "
                       "parallel safe as $$select pg_catalog.textnlike(zaro_fold(t), zaro_fold(p))$$"),
        QStringLiteral("create operator ~~ (leftarg=text, rightarg=text, function=zaro_like)"),
        QStringLiteral("create operator !~~ (leftarg=text, rightarg=text, function=zaro_not_like)"),
    };
    for (QString statement : SchemaStatements()) {
        if (statement.startsWith(QLatin1String("pragma "))) continue;
        // This must run before the integer rewrite: otherwise the key would already read "bigint
        // primary key autoincrement", would never match, and would keep the SQLite word
        // autoincrement.
        statement.replace(QLatin1String("integer primary key autoincrement"),
                          QLatin1String("bigserial primary key"));
        // For example "RemindFor integer" becomes "RemindFor bigint" and "JobDate real" becomes
        // "JobDate double precision", so ids stay 64-bit and day counts stay doubles, as in
        // SQLite.
        statement.replace(integer, QStringLiteral("bigint"));
        statement.replace(real, QStringLiteral("double precision"));
        statements << statement;
    }
    return statements;
}

bool CreateBaseFile(const QString& path, QString& error) {
    const QFileInfo target(path);
    // An existing target is refused here; the hard link below repeats the check for a file that
    // appears while the base is being built.
    if (target.exists()) {
        error = QStringLiteral("Файл уже существует: ") + path;
        return false;
    }
    if (!QDir().mkpath(target.absolutePath())) {
        error = QStringLiteral("Не удалось создать папку ") + target.absolutePath();
        return false;
    }
    // The temporary file sits in the target's own folder because a hard link cannot cross file
    // systems; QTemporaryFile replaces the X's with a unique part of the name.
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral("zaroXXXXXX.tmp")));
    if (!temporary.open()) {
        error = QStringLiteral("Не удалось записать файл в папку ") + target.absolutePath() + QStringLiteral("\n(") +
                temporary.errorString() + QLatin1Char(')');
        return false;
    }
    // Only Qt's handle is closed. The file stays until the QTemporaryFile object is destroyed, and
    // that removes the temporary name on every return path, so a successful link leaves the base
    // under the target name alone.
    temporary.close();
    sqlite3* db = nullptr;
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE is enough because the file already exists,
    // and SQLite treats an empty file as an empty database.
    int rc = sqlite3_open_v2(QFile::encodeName(temporary.fileName()).constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr);
    // If registering the program's SQL functions fails, rc turns into an error and the loop below
    // runs no statement.
    if (rc == SQLITE_OK && !RegisterSqlFunctions(db)) rc = SQLITE_ERROR;
    QStringList statements = SchemaStatements();
    // Begin and commit make the whole structure one transaction. The loop stops at the first
    // failing statement, and the half-built temporary file is then removed without ever being
    // linked.
    statements.prepend(QStringLiteral("begin"));
    statements.append(QStringLiteral("commit"));
    for (const QString& statement : statements) {
        if (rc != SQLITE_OK) break;
        rc = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // With a handle, the text comes from SQLite's extended code and its message; without one, only
    // the returned code is known.
    if (rc != SQLITE_OK)
        error = db ? EDatabaseError::RussianText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)))
                   : EDatabaseError::RussianText(rc, QString());
    // A failing close also fails the creation, but it never replaces an earlier error code;
    // sqlite3_close takes a null handle without harm.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) return false;
    // Linking rather than renaming refuses to replace a file that appeared meanwhile.
    std::error_code code;
    std::filesystem::create_hard_link(QFile::encodeName(temporary.fileName()).constData(),
                                      QFile::encodeName(target.absoluteFilePath()).constData(), code);
    // The link fails, among other cases, when the target name now exists; the error names the
    // target, and the temporary file is removed on return.
    if (code) {
        error = EDatabaseError::FileErrorText(code.value(), target.absoluteFilePath());
        return false;
    }
    return true;
}
