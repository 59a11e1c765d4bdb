/*
 * Keeps a base fit for use. It checks on opening whether the base and the program fit each other,
 * upgrades an older base step by step, compacts a file base into a copy that then replaces it,
 * moves the demo base's dates into the current week, and creates new file or server bases.
 * CheckBaseVersion decides whether to call UpgradeBase. Each upgrade step runs in its own
 * transaction, and the 1.0.3 step uses DropNameCollation from the anonymous namespace. Failures
 * are shown through Prompt, and a version or upgrade failure ends in CloseConnection.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <filesystem>

#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"
#include "storage/SyncToDisk.h"
#include "storage/Prompt.h"
#include "storage/Schema.h"
#include "storage/ServerBase.h"
#include "storage/TimeHelpers.h"
#include "storage/TransactionScope.h"

namespace {

// Wraps a name in double quotes and doubles each quote inside it, so SQLite reads it as one
// identifier; for example ab"c becomes "ab""c".
QString Quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Runs the query and collects the first column of each row as text, in the order the query returns
// them; no rows gives an empty list.
QStringList Texts(TFormBaseData& data, const QString& sql, const QVariantList& params = {}) {
    QStringList texts;
    auto rows = data.OpenSQL(sql, params);
    for (rows->First(); !rows->Eof(); rows->Next()) texts << rows->Value(0).toString();
    return texts;
}

// Older bases declared their name columns with the program's own collation, which no other SQLite
// tool knows. A column's collation cannot be altered, so each such table is built anew under a
// new name, filled with its rows (ids kept), the old one dropped and the new one renamed; its
// indexes, triggers and autonumber counter are put back. Runs inside the caller's transaction.
void DropNameCollation(TFormBaseData& data) {
    // Matches the collate clause in any letter case, with or without quotes around the name,
    // together with the whitespace before it, and only where a space, comma, closing parenthesis
    // or the end follows, so a longer collation name that merely starts the same way is kept.
    const QRegularExpression collation(QStringLiteral("\\s+collate\\s+\"?russian\"?(?=[\\s,)]|$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // One fixed name serves every pass, because each pass renames the table away before the next
    // pass starts.
    const QString temporary = QStringLiteral("zaro_rebuilt_table");
    // Renaming must not re-check views and triggers that name the table being replaced.
    data.ExecSQL(QStringLiteral("pragma legacy_alter_table=on"));
    // Tables whose names start with sqlite belong to SQLite itself and are skipped.
    for (const QString& table : Texts(data, QStringLiteral("select name from sqlite_master where type='table' and "
                                                           "name not like 'sqlite%' and sql like '%collate%russian%'"))) {
        // The create statement is read before the table is touched, since dropping the table
        // removes its row from sqlite_master.
        const QString create = data.SelectValue(QStringLiteral("select sql from sqlite_master where type='table' and name=?"),
                                                {table}).toString();
        // Indexes and triggers are saved now because dropping the table drops them too; indexes
        // SQLite makes for constraints have a null sql and come back with the table's own
        // definition, so they are left out.
        const QStringList dependents =
            Texts(data, QStringLiteral("select sql from sqlite_master where type in ('index', 'trigger') and "
                                       "tbl_name=? and sql is not null order by type, name"), {table});
        // Null when the table has no row in sqlite_sequence, that is, no autoincrement key; then
        // no counter is restored.
        const QVariant counter = data.SelectValue(QStringLiteral("select seq from sqlite_sequence where name=?"), {table});
        QString columns = create.mid(create.indexOf(QLatin1Char('(')));
        // Example: create table Task (NameTask text collate russian) keeps (NameTask text collate
        // russian) from the first parenthesis on, which becomes (NameTask text).
        columns.replace(collation, QString());
        data.ExecSQL(QStringLiteral("create table ") + Quoted(temporary) + QLatin1Char(' ') + columns);
        // select * fits because the new table has the same columns in the same order; ids are
        // copied as values, so they stay the same.
        data.ExecSQL(QStringLiteral("insert into %1 select * from %2").arg(Quoted(temporary), Quoted(table)));
        // Dropping also removes the saved indexes and triggers, which are recreated below under
        // the final name.
        data.ExecSQL(QStringLiteral("drop table ") + Quoted(table));
        data.ExecSQL(QStringLiteral("alter table %1 rename to %2").arg(Quoted(temporary), Quoted(table)));
        // They are recreated only after the rename so they attach to the final table name, with
        // their own collate clauses stripped the same way.
        for (QString statement : dependents) data.ExecSQL(statement.replace(collation, QString()));
        // The copy's counter only reaches the highest id copied, so the old counter is written
        // back under the table's name; ids of rows deleted earlier are then not handed out again.
        if (!counter.isNull()) {
            data.ExecSQL(QStringLiteral("delete from sqlite_sequence where name=?"), {table});
            data.ExecSQL(QStringLiteral("insert into sqlite_sequence (name, seq) values (?, ?)"), {table, counter});
        }
    }
    // Turned off again so that later renames on this connection behave as usual.
    data.ExecSQL(QStringLiteral("pragma legacy_alter_table=off"));
}

}  // namespace

void TdmMain::CheckBaseVersion() {
    const QString version = GetBaseVersion();
    const QString minProgram = GetMinProgramVersion();
    // Example: a base that asks for at least 0.5.81, opened by program 0.5.72, compares below zero
    // and is closed.
    if (CompareVersions(kProgramVersion, minProgram) < 0) {
        Prompt().Error(QStringLiteral("Для работы с выбранной базой (версия ") + version +
                       QStringLiteral(") требуется более новая версия программы (") + minProgram +
                       QStringLiteral(") чем текущая (") + kProgramVersion + QStringLiteral(")"));
        CloseConnection();
        return;
    }
    // A base at kBaseVersion or newer is left alone here, as long as the program meets the base's
    // minimum.
    if (CompareVersions(version, kBaseVersion) < 0) {
        // From 1.0.2 on the structure is the one the program works with; converting such a base only
        // frees its names for other tools and adds the log that deletions are undone from, so a base
        // that is not converted still opens (its deletions then cannot be undone).
        const bool workable = CompareVersions(version, QStringLiteral("1.0.2")) >= 0;
        // A read-only base cannot be written, so no upgrade is offered; one from 1.0.2 on simply
        // stays open.
        if (IsReadOnly()) {
            if (workable) return;
            Prompt().Error(QStringLiteral("Базу (версия ") + version +
                           QStringLiteral(") нужно обновить, но она открыта только для чтения. Откройте её "
                                          "из папки с правом записи."));
            CloseConnection();
            return;
        }
        // When the user declines, a base from 1.0.2 on stays open unchanged and an older one is
        // closed.
        if (Prompt().Confirm(QStringLiteral(
                "Для работы программы требуется обновить базу данных. Произвести обновление?")))
            UpgradeBase();
        else if (!workable)
            CloseConnection();
    }
}

void TdmMain::UpgradeBase() {
    const QString version = GetBaseVersion();
    bool ok = true;
    // Skips the step when an earlier one failed or when the base is already at or past its target.
    auto step = [&](const QString& target, const std::function<void()>& work) {
        if (!ok || CompareVersions(version, target) >= 0) return;
        try {
            TTransactionScope transaction(*this);
            work();
            transaction.Commit();
        } catch (const EDatabaseError& error) {
            Prompt().Error(error.Message());
            ok = false;
        }
    };
    // Only records the version numbers; no table changes.
    step(QStringLiteral("1.0.0"), [this] {
        SetBaseVersion(QStringLiteral("1.0.0"));
        SetMinProgramVersion(QStringLiteral("0.5.72"));
    });
    step(QStringLiteral("1.0.2"), [this] {
        // Modified is added and filled from fidbaseJob before that column is dropped, so the -1
        // marker becomes Modified=1; every other row keeps Modified null.
        ExecSQL(QStringLiteral("ALTER TABLE job Add COLUMN Modified integer"));
        ExecSQL(QStringLiteral("update job set Modified=1 where Fidbasejob=-1"));
        ExecSQL(QStringLiteral("ALTER TABLE job \tDrop COLUMN fidbaseJob"));
        SetBaseVersion(QStringLiteral("1.0.2"));
        SetMinProgramVersion(QStringLiteral("0.5.81"));
    });
    // Older programs read the result as it is: the lowest program version stays.
    step(QStringLiteral("1.0.3"), [this] {
        // Every table is rebuilt inside this step's single transaction, which is committed only
        // after the version is set.
        DropNameCollation(*this);
        SetBaseVersion(QStringLiteral("1.0.3"));
    });
    step(QStringLiteral("1.0.4"), [this] {
        // A base that lost its version rows may have the table already.
        try {
            // The table is created only when TableInfo throws for it.
            TableInfo(kDeletionLogTable);
        } catch (const EDatabaseError&) {
            ExecSQL(DeletionLogStatement());
        }
        SetBaseVersion(QStringLiteral("1.0.4"));
    });
    // A failure closes the base, while steps committed before it stay applied.
    if (ok)
        Prompt().Inform(QStringLiteral("Обновление прошло успешно"));
    else
        CloseConnection();
}

// Server bases are never compacted here. A file base is closed first because the compaction opens
// the file on its own connection and may replace it; the connection is not reopened in this
// method.
bool TdmMain::CompactOpenBase() {
    if (IsServerBase()) {
        Prompt().Inform(QStringLiteral("Базу на сервере сжимает и обслуживает сам сервер PostgreSQL (VACUUM), "
                                       "программа её не сжимает."));
        return false;
    }
    CloseConnection();
    // An empty destination makes CompactBase replace the base file in place.
    return CompactBase(TProgramFolder::ResolveBaseName(FSettings->GetDatabase()), QString(), GetPassword());
}

// With an empty destination, the base is vacuumed into a temporary file in its own folder, synced,
// and renamed over the base. With a destination, the copy is only written there and the source is
// kept. On any failure the copy is removed, the error is shown and false is returned.
bool TdmMain::CompactBase(const QString& source, const QString& destination, const QString&) {
    // The compacted copy is written beside the base and replaces it only once it is complete.
    const QFileInfo sourceInfo(source);
    QString target = destination;
    std::unique_ptr<QTemporaryFile> temporary;
    QString error;
    if (!sourceInfo.isFile()) error = QStringLiteral("Файл не найден: ") + source;
    if (error.isEmpty() && target.isEmpty()) {
        // Same folder as the base, so the final rename stays on one file system and replaces the
        // base in a single step.
        temporary = std::make_unique<QTemporaryFile>(sourceInfo.absoluteDir().filePath(QStringLiteral("zaroXXXXXX.tmp")));
        if (!temporary->open())
            error = QStringLiteral("Не удалось записать файл в папку ") + sourceInfo.absolutePath() +
                    QStringLiteral("\n(") + temporary->errorString() + QLatin1Char(')');
        else target = temporary->fileName();
        // Closed but kept: the object still owns the file name it reserved.
        if (temporary) temporary->close();
    }
    if (error.isEmpty()) {
        // vacuum into fails when its target exists and is not empty, so any file there is removed
        // first; this includes the placeholder made just above and any file already at a given
        // destination.
        QFile::remove(target);
        TFormBaseData base;
        base.SetPrompt(&Prompt());
        if (!base.OpenDatabaseFile(source)) return false;
        try {
            // The path is bound as a parameter, so quotes in a folder name need no escaping.
            base.ExecSQL(QStringLiteral("vacuum into ?"), {target});
        } catch (const EDatabaseError& e) {
            error = e.Message();
        }
    }
    if (error.isEmpty() && destination.isEmpty()) {
        // A -wal file beside the base is taken to mean another connection still has the base open,
        // so the replacement is refused and the copy removed below.
        if (QFileInfo::exists(source + QStringLiteral("-wal")))
            error = QStringLiteral("База данных используется другой программой, сжатие отменено.");
    }
    if (error.isEmpty() && destination.isEmpty()) {
        std::error_code code;
        // "vacuum into" leaves the copy in the system's buffers: it must be on the disk before it
        // replaces the base, or a power loss could leave an empty base behind.
        if (const int failure = SyncToDisk(target)) code.assign(failure, std::generic_category());
        // The rename runs only when the sync succeeded; std::filesystem::rename replaces the
        // existing target file, here the base itself.
        if (!code)
            std::filesystem::rename(QFile::encodeName(target).constData(), QFile::encodeName(source).constData(), code);
        if (code) error = EDatabaseError::FileErrorText(code.value(), source);
        else SyncToDisk(sourceInfo.absolutePath());
        // The -shm file belongs to the base as it was before, and it is removed whether or not the
        // rename succeeded.
        QFile::remove(source + QStringLiteral("-shm"));
    }
    if (!error.isEmpty()) {
        // Removes the copy, whether partial or finished, so no stray file is left; when a
        // destination was given, that file goes too.
        if (!target.isEmpty()) QFile::remove(target);
        Prompt().Error(error);
        return false;
    }
    return true;
}

// Moves every stored date by one whole number of days. Example: with the current week starting 70
// days after the week of the earliest job, and that job not on day 1 of its week, the shift is 63.
// A base without jobs is left as it is.
void TdmMain::UpdateDemoDates() {
    if (!IsDemoBase()) {
        Prompt().Inform(QStringLiteral("Эта база не демонстрационная, обновление дат не произведено"));
        return;
    }
    try {
        const QVariant first = SelectValue(QStringLiteral("select min(JobDate) from Job"));
        if (first.isNull()) return;
        const TDateTime firstDate = first.toDouble();
        int shift = DaysDiff(StartOfTheWeek(TClock::Today()), StartOfTheWeek(firstDate));
        if (DayOfTheWeek(firstDate) != 1) shift -= 7;
        TTransactionScope transaction(*this);
        // Builds one update per table. The first column is always shifted; each other column is
        // shifted only when it holds a date, so null and 0 stay. Every assignment has one ? and
        // each gets shift. Example: Job gives JobSettingDate=JobSettingDate+?, JobDate=case … else
        // JobDate+? end with two shift values.
        auto shiftDates = [&](const QString& table, const QString& always, const QStringList& whenSet) {
            QStringList assignments{always + QStringLiteral("=") + always + QStringLiteral("+?")};
            for (const QString& column : whenSet)
                assignments << QStringLiteral("%1=case when %1 is null or %1=0 then %1 else %1+? end").arg(column);
            ExecSQL(QStringLiteral("update %1 set %2").arg(table, assignments.join(QStringLiteral(", "))),
                    QVariantList(assignments.size(), shift));
        };
        shiftDates(QStringLiteral("Task"), QStringLiteral("DateSettingDate"),
                   {QStringLiteral("DatePlanCompletion"), QStringLiteral("DateFactCompletion"),
                    QStringLiteral("DatePlanStart"), QStringLiteral("DateFactStart")});
        shiftDates(QStringLiteral("Job"), QStringLiteral("JobSettingDate"), {QStringLiteral("JobDate")});
        shiftDates(QStringLiteral("Periodicity"), QStringLiteral("DateBegin"), {QStringLiteral("DateEnd")});
        shiftDates(QStringLiteral("Reminder"), QStringLiteral("DateTimeReminder"), {});
        // Type 1 events keep their date in separate year, month and day columns, so they are moved
        // through QDate, which carries the change across month and year ends.
        auto events = OpenSQL(QStringLiteral("select * from Events where TypeofEvent=1"));
        for (events->First(); !events->Eof(); events->Next()) {
            const QDate date(events->AsInteger(QStringLiteral("YearEvent")), events->AsInteger(QStringLiteral("MonthEvent")),
                             events->AsInteger(QStringLiteral("DayEvent")));
            if (!date.isValid()) continue;  // an event without a full date keeps it
            const QDate moved = date.addDays(shift);
            events->Edit();
            events->SetValue(QStringLiteral("YearEvent"), moved.year());
            events->SetValue(QStringLiteral("MonthEvent"), moved.month());
            events->SetValue(QStringLiteral("DayEvent"), moved.day());
            events->Post();
        }
        // Committed only after all four tables and the events have been moved.
        transaction.Commit();
        Prompt().Inform(QStringLiteral("Обновление дат произведено успешно."));
    } catch (const EDatabaseError&) {
        // A failed shift leaves every date as it was.
    }
}

// A server address goes to CreateServerBase; anything else is treated as a file name passed
// through TProgramFolder::ResolveBaseName. Either way, failure shows the text the creator filled
// into error and returns false.
bool TdmMain::CreateBase(const QString& fileName) {
    QString error;
    if (TPgConnection::IsServerAddress(fileName)) {
        if (CreateServerBase(fileName, error)) return true;
        Prompt().Error(QStringLiteral("База на сервере не создана: ") + TPgConnection::DisplayAddress(fileName) +
                       QStringLiteral("\n") + error);
        return false;
    }
    if (!CreateBaseFile(TProgramFolder::ResolveBaseName(fileName), error)) {
        Prompt().Error(QStringLiteral("При создании файла произошла ошибка, файл не создан") +
                       QStringLiteral("\n") + error);
        return false;
    }
    return true;
}
