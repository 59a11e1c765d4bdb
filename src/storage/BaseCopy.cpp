/*
 * Copies every table of a base, file or server, into an empty target of either kind inside one
 * target transaction. Run opens the source read-only in one snapshot, checks its version, counts
 * the rows for progress and creates a missing target file. It then prepares the target's structure
 * and copies table by table, setting each key counter so that new rows continue after the copied
 * keys. Any EDatabaseError ends the copy, removes a file made for it and reports the message.
 */
#include "storage/BaseCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/Schema.h"
#include "storage/SqliteConnection.h"
#include "storage/TimeHelpers.h"

namespace {

// Table names come from the schema statements in their order, which is the order tables are copied
// in.
QStringList BaseTables() {
    static const QRegularExpression create(QStringLiteral(R"(^create table (\w+))"), QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString& statement : SchemaStatements()) {
        const auto match = create.match(statement);
        if (match.hasMatch()) tables << match.captured(1);
    }
    return tables;
}

std::unique_ptr<TBaseConnection> OpenBase(const QString& address, bool readOnly) {
    if (TPgConnection::IsServerAddress(address)) {
        auto server = std::make_unique<TPgConnection>();
        server->Open(address);
        return server;
    }
    if (!QFileInfo(address).isFile()) throw EDatabaseError(QStringLiteral("Файл не найден: ") + address);
    auto file = std::make_unique<TSqliteConnection>();
    file->Open(address, readOnly, 10000);
    return file;
}

QString Display(const QString& address) { return TPgConnection::DisplayAddress(address); }

// The source must have the structure this program writes.
void CheckSourceVersion(TBaseConnection& source, const QString& from) {
    // A source without a Config table is not a base of this program.
    if (source.ReadTableInfo(QStringLiteral("Config")).Columns.isEmpty())
        throw EDatabaseError(QStringLiteral("Это не база программы: ") + Display(from));
    const QString version =
        source.Value(QStringLiteral("select NameString from Config where codestring='verbase'")).toString();
    const QString minProgram =
        source.Value(QStringLiteral("select NameString from Config where codestring='minverprog'")).toString();
    // An empty minverprog sets no minimum; a value above kProgramVersion refuses the copy.
    if (!minProgram.isEmpty() && CompareVersions(kProgramVersion, minProgram) < 0)
        throw EDatabaseError(QStringLiteral("Для работы с базой (версия ") + version +
                             QStringLiteral(") требуется более новая версия программы (") + minProgram +
                             QStringLiteral(") чем текущая (") + kProgramVersion + QStringLiteral(")"));
    // Any base version other than the current one, older or newer, is refused.
    if (version != kBaseVersion)
        throw EDatabaseError(QStringLiteral("Базу (версия ") + version +
                             QStringLiteral(") нужно сначала обновить: откройте её в программе и повторите копирование."));
}

// A target without tables gets the structure; one with the structure must hold no rows.
void PrepareTarget(TBaseConnection& target, const QString& to, const QStringList& tables) {
    if (target.HasNoTables()) {
        for (const QString& statement : target.IsServer() ? ServerSchemaStatements() : SchemaStatements())
            if (!statement.startsWith(QLatin1String("pragma "))) target.Exec(statement);
    }
    const QString notEmpty = QStringLiteral("База, в которую копируют, не пуста: копировать можно только в новую "
                                            "или пустую базу (") + Display(to) + QLatin1Char(')');
    for (const QString& table : tables) {
        const TTableInfo info = target.ReadTableInfo(table);
        // A target missing any of the schema's tables is refused with the same message.
        if (info.Columns.isEmpty()) throw EDatabaseError(notEmpty);
        // Config is exempt from the row check because it is emptied below and filled from the
        // source.
        if (table.compare(QLatin1String("Config"), Qt::CaseInsensitive) == 0) continue;
        if (target.Value(QStringLiteral("select count(*) from ") + table).toLongLong() > 0) throw EDatabaseError(notEmpty);
    }
    // The copy brings the source's own settings and version rows.
    target.Exec(QStringLiteral("delete from Config"));
}

qint64 CopyTable(TBaseConnection& source, TBaseConnection& target, const QString& table, qint64 done, qint64 total,
                 const TBaseCopy::TProgress& progress) {
    const TTableInfo from = source.ReadTableInfo(table);
    const TTableInfo to = target.ReadTableInfo(table);
    QStringList read, written;
    // from.Column gives an empty name for a column the source lacks; such a column stays out of
    // the insert and takes its default.
    for (auto it = to.Columns.cbegin(); it != to.Columns.cend(); ++it) {
        const QString column = from.Column(it.key());
        if (column.isEmpty()) continue;
        read << column;
        written << it.value();
    }
    // Rows are read in key order, or by the first copied column when the table has no key.
    auto rows = source.Prepare(QStringLiteral("select %1 from %2 order by %3")
                                   .arg(read.join(QLatin1Char(',')), table, from.KeyColumn.isEmpty() ? read[0] : from.KeyColumn),
                               {});
    // The insert is prepared once with one null per placeholder and rebound for each row; read and
    // written line up index by index.
    auto insert = target.Prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(table, written.join(QLatin1Char(',')),
                                          QStringList(written.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                 QVariantList(written.size()));
    qint64 count = 0;
    while (rows->Step()) {
        for (int i = 0; i < read.size(); ++i) insert->Bind(i, rows->ColumnValue(i));
        insert->Run();
        ++count;
        // done carries the rows of earlier tables, so progress fires at every multiple of 500
        // across the whole copy: done 480 plus count 20 reports 500.
        if (progress && (done + count) % 500 == 0) progress(done + count, total);
    }
    if (!from.KeyColumn.isEmpty() && !to.KeyColumn.isEmpty()) {
        // The larger of the source's counter and its highest key is set, so the next key stays
        // free: a counter of 0 with a highest key of 57 sets 57, and the next row gets 58.
        const qint64 highest = source.Value(QStringLiteral("select max(%1) from %2").arg(from.KeyColumn, table)).toLongLong();
        target.SetKeyCounter(to, std::max(source.KeyCounter(from), highest));
    }
    return count;
}

}  // namespace

bool TBaseCopy::Run(const QString& from, const QString& to, QString& error, qint64& copied, const TProgress& progress) {
    copied = 0;
    const bool fileTarget = !TPgConnection::IsServerAddress(to);
    bool created = false;
    try {
        // Copying a file onto itself is refused; the exists check stops two missing paths, both
        // with an empty canonical path, from matching.
        if (!TPgConnection::IsServerAddress(from) && fileTarget &&
            QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo(to).exists())
            throw EDatabaseError(QStringLiteral("База не копируется сама в себя: ") + to);
        // Opened read-only; on a file, the plain begin below fixes its snapshot at the first read,
        // which is the version check.
        auto source = OpenBase(from, true);
        // One snapshot of the source, whatever other programs write meanwhile.
        source->Exec(TPgConnection::IsServerAddress(from) ? QStringLiteral("begin isolation level repeatable read read only")
                                                          : QStringLiteral("begin"));
        CheckSourceVersion(*source, from);
        const QStringList tables = BaseTables();
        qint64 total = 0;
        // The total is counted inside the snapshot, so it matches the rows that are copied.
        for (const QString& table : tables) total += source->Value(QStringLiteral("select count(*) from ") + table).toLongLong();

        if (fileTarget && !QFileInfo::exists(to)) {
            QString createError;
            if (!CreateBaseFile(to, createError)) throw EDatabaseError(createError);
            created = true;
        }
        auto target = OpenBase(to, false);
        // Structure, the Config cleanup and every row are written inside this transaction and
        // committed only after the last table.
        target->BeginWrite();
        PrepareTarget(*target, to, tables);
        if (progress) progress(0, total);
        for (const QString& table : tables) copied += CopyTable(*source, *target, table, copied, total, progress);
        target->Exec(QStringLiteral("commit"));
        if (progress) progress(copied, total);
        return true;
    } catch (const EDatabaseError& failure) {
        // Only a target file this call created is removed; an existing empty target is left as it
        // was.
        error = failure.Message();
        // A file made for the copy goes with it.
        if (created) QFile::remove(to);
        copied = 0;
        return false;
    }
}
