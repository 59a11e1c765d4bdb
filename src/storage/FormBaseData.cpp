#include "storage/FormBaseData.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "storage/ConsolePrompt.h"
#include "storage/DatabaseError.h"
#include "storage/ProgramFolder.h"
#include "storage/SqlFunctions.h"
#include "storage/PgConnection.h"
#include "storage/ServerLogin.h"
#include "storage/SqliteConnection.h"
#include "storage/SqliteStatement.h"

namespace {

TFormBaseData::TWriteCheck& WriteCheck() {
    static TFormBaseData::TWriteCheck check;
    return check;
}

// A base in write-ahead-log mode keeps its readers' shared memory beside it: in a folder that cannot
// be written, such a base cannot even be read.
bool IsWalBase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2;
}

const QString kLinkLost =
    QStringLiteral("Нет связи с сервером базы: изменения не сохранены. Введённое не потеряно, сохраните его, "
                   "когда связь восстановится.");

const QString kReadOnlyNotice = QStringLiteral("База открыта только для чтения: изменения не сохранятся.");

}  // namespace

bool TFormBaseData::CanWrite(const QString& path) {
    if (WriteCheck()) return WriteCheck()(path);
    const QFileInfo info(path);
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

void TFormBaseData::SetWriteCheck(TWriteCheck check) { WriteCheck() = std::move(check); }

TFormBaseData::TFormBaseData(QObject* parent) : QObject(parent) {
    Timer.setInterval(60000);
    // A coarse timer may fire a few seconds early, which would leave a reminder of the coming
    // minute waiting for one more tick.
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, [this] { TimerTick(); });
}

TFormBaseData::~TFormBaseData() { CloseConnection(); }

bool TFormBaseData::IsConnected() const { return FConnection && FConnection->IsOpen(); }

sqlite3* TFormBaseData::Handle() const {
    const auto* file = dynamic_cast<const TSqliteConnection*>(FConnection.get());
    return file ? file->Handle() : nullptr;
}

TBaseConnection& TFormBaseData::Connection() {
    if (!IsConnected()) throw EDatabaseError(QStringLiteral("База данных не открыта"));
    // The lost connection is not asked again: the next one comes from Reconnect.
    if (FLinkLost)
        throw EDatabaseError(QStringLiteral("Нет связи с сервером базы. Программа подключится снова, как только "
                                            "сервер ответит."));
    return *FConnection;
}

qint64 TFormBaseData::LastInsertId() {
    const qint64 id = Connection().LastInsertId();
    if (!FPendingInsert.isEmpty()) {
        FChanges.Add(FPendingInsert, id);
        FPendingInsert.clear();
    }
    return id;
}

std::unique_ptr<TBaseStatement> TFormBaseData::Prepare(const QString& sql, const QVariantList& params) {
    auto statement = Connection().Prepare(sql, params);
    // A statement run again with other values names no one row.
    NoteWrite(sql, {});
    return statement;
}

void TFormBaseData::NoteWrite(const QString& sql, const QVariantList& params) {
    if (!FConnection->AnnouncesChanges()) return;
    auto found = FWrittenTable.constFind(sql);
    if (found == FWrittenTable.cend()) {
        if (FWrittenTable.size() > 2000) FWrittenTable.clear();
        found = FWrittenTable.insert(sql, TBaseChanges::WrittenTable(sql));
    }
    if (found->isEmpty()) return;
    NotePendingInsert();
    if (TBaseChanges::IsInsert(sql))
        FPendingInsert = *found;
    else
        FChanges.Add(*found, !params.isEmpty() && TBaseChanges::WritesByKey(sql) ? params.last().toLongLong() : 0);
}

void TFormBaseData::NotePendingInsert() {
    if (FPendingInsert.isEmpty()) return;
    FChanges.Add(FPendingInsert);
    FPendingInsert.clear();
}

void TFormBaseData::Announce() {
    NotePendingInsert();
    if (FChanges.IsEmpty()) return;
    const QString text = FChanges.ToText();
    FChanges.Clear();
    Connection().AnnounceChanges(text);
}

bool TFormBaseData::ListenForChanges(std::function<void(const QString& text)> heard) {
    return Connection().ListenForChanges(std::move(heard));
}

QString TFormBaseData::OthersChangeMark() { return Connection().OthersChangeMark(); }

bool TFormBaseData::CheckLink() {
    if (!IsConnected()) return false;
    if (!FLinkLost && !FConnection->IsAlive()) FLinkLost = true;
    return !FLinkLost;
}

bool TFormBaseData::Reconnect() {
    if (!IsConnected() || !IsServerBase()) return false;
    auto connection = std::make_unique<TPgConnection>();
    try {
        connection->Open(FDatabasePath);
    } catch (const EDatabaseError&) {
        return false;
    }
    FConnection->Close();
    FConnection = std::move(connection);
    FTransactionLevel = 0;
    FChanges.Clear();
    FPendingInsert.clear();
    FLinkLost = false;
    ++FConnectionSerial;
    return true;
}

QString TFormBaseData::ChangeMark() { return Connection().ChangeMark(); }

void TFormBaseData::CloseConnection() {
    if (!IsConnected()) return;
    FConnection->Close();
    FConnection.reset();
    FTransactionLevel = 0;
    FReadOnly = false;
    FLinkLost = false;
    FTableInfo.clear();
    FChanges.Clear();
    FPendingInsert.clear();
}

void TFormBaseData::ConfigureConnection() {
    sqlite3* db = Handle();
    if (!db || !RegisterSqlFunctions(db))
        throw EDatabaseError(QStringLiteral("Не удалось подготовить соединение с базой"));
    // A base may come from anywhere: its schema gets no power to call our functions.
    ExecSQL(QStringLiteral("pragma trusted_schema=off"));
    // Reading the schema here makes a file that is not a base fail now, before anything is written.
    SelectValue(QStringLiteral("select count(*) from sqlite_master"));
}

void TFormBaseData::OpenFile() {
    if (!QFileInfo(FDatabasePath).isFile()) throw EDatabaseError(QStringLiteral("Файл не найден: ") + FDatabasePath);
    const bool readOnly = !CanWrite(FDatabasePath);
    auto connection = std::make_unique<TSqliteConnection>();
    connection->Open(FDatabasePath, readOnly, 10000);
    FConnection = std::move(connection);
    FReadOnly = readOnly;
    try {
        ConfigureConnection();
    } catch (const EDatabaseError&) {
        if (readOnly && IsWalBase(FDatabasePath))
            throw EDatabaseError(QStringLiteral("База в режиме журнала WAL лежит в папке без права записи, "
                                                "а такую базу нельзя открыть даже для чтения. Скопируйте файл "
                                                "базы в папку с правом записи."));
        throw;
    }
}

void TFormBaseData::OpenServer() {
    auto connection = std::make_unique<TPgConnection>();
    TServerLogin::Open(*connection, FDatabasePath, Prompt());
    FConnection = std::move(connection);
    // Reading the structure here makes a database that holds no base fail now.
    TableInfo(QStringLiteral("Config"));
}

bool TFormBaseData::OpenDatabaseFile(const QString& fileName) {
    CloseConnection();
    const bool server = TPgConnection::IsServerAddress(fileName);
    FDatabasePath = server ? fileName.trimmed() : TProgramFolder::ResolveBaseName(fileName);
    bool connected = false;
    try {
        if (server)
            OpenServer();
        else
            OpenFile();
        CheckBaseVersion();
        if (IsConnected()) {
            // A base that cannot be written keeps its journal mode: changing it is a write.
            if (!FReadOnly && !server) {
                QString journal = SelectValue(QStringLiteral("pragma journal_mode")).toString();
                if (journal != QLatin1String("wal"))
                    journal = SelectValue(QStringLiteral("pragma journal_mode=wal")).toString();
                // With the write-ahead log a commit need not wait for the disk: the base stays
                // consistent after a power loss, which can only take back the last commits.
                if (journal == QLatin1String("wal")) ExecSQL(QStringLiteral("pragma synchronous=normal"));
            }
            connected = true;
            ++FConnectionSerial;
            AfterConnect();
            Q_EMIT Connected();
            if (FReadOnly) Prompt().Inform(kReadOnlyNotice);
        }
    } catch (const EDatabaseError& error) {
        // A failure after the base was accepted is reported but keeps the base open.
        if (!connected) CloseConnection();
        Prompt().Error((server ? QStringLiteral("Ошибка при открытии базы на сервере: ") +
                                     TPgConnection::DisplayAddress(FDatabasePath)
                               : QStringLiteral("Ошибка при открытии файла: ") + FDatabasePath) +
                       QLatin1Char('\n') + DescribeOpenError(error.Message()));
    }
    return IsConnected();
}

TPrompt& TFormBaseData::Prompt() {
    static TConsolePrompt console;
    return FPrompt ? *FPrompt : console;
}

std::unique_ptr<TMyQuery> TFormBaseData::CreateQuery() { return std::make_unique<TMyQuery>(*this); }

std::unique_ptr<TMyQuery> TFormBaseData::OpenSQL(const QString& sql, const QVariantList& params) {
    auto query = CreateQuery();
    OpenSQL(sql, *query, params);
    return query;
}

std::unique_ptr<TMyQuery> TFormBaseData::OpenSQLList(const QStringList& lines, const QVariantList& params) {
    return OpenSQL(lines.join(QLatin1Char('\n')), params);
}

TMyQuery& TFormBaseData::OpenSQL(const QString& sql, TMyQuery& query, const QVariantList& params) {
    query.SetSQL(sql);
    query.SetParams(params);
    query.Open();
    return query;
}

int TFormBaseData::ExecSQL(const QString& sql, const QVariantList& params) {
    const int changed = Connection().Exec(sql, params);
    NoteWrite(sql, params);
    // A write outside a transaction is announced by itself, once it stands.
    if (FTransactionLevel == 0 && FConnection->AnnouncesChanges()) {
        try {
            Announce();
        } catch (const EDatabaseError&) {
            // The write is made; only the other windows see it later, at their next change.
        }
    }
    return changed;
}

QVariant TFormBaseData::SelectValue(const QString& sql, const QVariantList& params) {
    return Connection().Value(sql, params);
}

void TFormBaseData::BeginTrans() {
    if (FLinkLost) throw EDatabaseError(kLinkLost);
    if (FTransactionLevel == 0) {
        // What was noted outside a transaction and not yet told goes first.
        if (FConnection && FConnection->AnnouncesChanges()) Announce();
        Connection().BeginWrite();
    } else {
        ExecSQL(QStringLiteral("savepoint level%1").arg(FTransactionLevel));
    }
    ++FTransactionLevel;
}

void TFormBaseData::CommitTrans() {
    if (FTransactionLevel == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    const int level = FTransactionLevel - 1;
    // Other programs hear of the changes when, and only if, they are committed.
    if (level == 0 && Connection().AnnouncesChanges()) Announce();
    ExecSQL(level == 0 ? QStringLiteral("commit") : QStringLiteral("release level%1").arg(level));
    FTransactionLevel = level;
}

void TFormBaseData::RollbackTrans() {
    if (FTransactionLevel == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    const int level = --FTransactionLevel;
    if (level == 0) {
        FChanges.Clear();
        FPendingInsert.clear();
        ExecSQL(QStringLiteral("rollback"));
    } else {
        ExecSQL(QStringLiteral("rollback to level%1").arg(level));
        ExecSQL(QStringLiteral("release level%1").arg(level));
    }
}

const TTableInfo& TFormBaseData::TableInfo(const QString& table) {
    const QString key = table.toLower();
    auto found = FTableInfo.constFind(key);
    if (found != FTableInfo.cend()) return *found;
    const TTableInfo info = Connection().ReadTableInfo(table);
    if (info.Columns.isEmpty()) throw EDatabaseError(QStringLiteral("Нет таблицы ") + table);
    return *FTableInfo.insert(key, info);
}

QString TFormBaseData::DateToSQL(TDateTime date) {
    return QString::number(static_cast<qint64>(DateOf(date)));
}

QString TFormBaseData::FloatToSQL(double value) {
    return QString::number(value, 'g', 15);
}
