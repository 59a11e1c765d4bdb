#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

#include "storage/BaseChanges.h"
#include "storage/DayCount.h"
#include "storage/MyQuery.h"
#include "storage/BaseConnection.h"
#include "storage/TableInfo.h"

class TPrompt;
struct sqlite3;

// Owns the one connection to the open base, creates queries over it, runs statements and keeps
// the nesting of transactions. The application's data module derives from it.
class TFormBaseData : public QObject {
    Q_OBJECT
public:
    explicit TFormBaseData(QObject* parent = nullptr);
    ~TFormBaseData() override;

    // Opens a base; relative names resolve against the program folder. Any failure is reported
    // as "Ошибка при открытии файла: " + the resolved path, and leaves no connection open. A base
    // whose file or folder cannot be written is opened for reading only, with a notice. A server
    // address (a postgresql:// URI or settings such as "service=zaro") opens a base on a server.
    bool OpenDatabaseFile(const QString& fileName);
    // Whether the open base lives on a database server rather than in a file.
    bool IsServerBase() const { return FConnection && FConnection->IsServer(); }
    bool IsConnected() const;
    bool IsReadOnly() const { return FReadOnly; }

    // Whether a base file and its folder can be written. The check is replaceable because a
    // test running as root may write everywhere.
    using TWriteCheck = std::function<bool(const QString& path)>;
    static bool CanWrite(const QString& path);
    static void SetWriteCheck(TWriteCheck check);
    void CloseConnection();
    // Full path of the open base, or of the last one tried.
    const QString& DatabasePath() const { return FDatabasePath; }
    // The SQLite handle of a file base; null for a server base or when no base is open.
    sqlite3* Handle() const;
    // The key of the row the last insert made.
    qint64 LastInsertId();
    // A statement read row by row or run again and again with other values.
    std::unique_ptr<TBaseStatement> Prepare(const QString& sql, const QVariantList& params = {});
    // A text that changes whenever the base's data may have changed.
    QString ChangeMark();

    std::unique_ptr<TMyQuery> CreateQuery();
    // Opens a query; outside values go in params and are bound to the '?' in the text.
    std::unique_ptr<TMyQuery> OpenSQL(const QString& sql, const QVariantList& params = {});
    std::unique_ptr<TMyQuery> OpenSQLList(const QStringList& lines, const QVariantList& params = {});
    // Re-uses an existing query for another statement.
    TMyQuery& OpenSQL(const QString& sql, TMyQuery& query, const QVariantList& params = {});
    // Runs a statement and returns the number of rows it changed.
    int ExecSQL(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid value when there is no row.
    QVariant SelectValue(const QString& sql, const QVariantList& params = {});

    // Nested transactions: the outer level is a real transaction, inner levels are savepoints.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return FTransactionLevel > 0; }
    int TransactionLevel() const { return FTransactionLevel; }

    const TTableInfo& TableInfo(const QString& table);

    // Following other programs. A number that changes whenever a base is opened or connected
    // again, so a watcher knows to start over.
    int ConnectionSerial() const { return FConnectionSerial; }
    // Listens to other programs' announcements of their changes; false when the base cannot
    // announce (a file: OthersChangeMark is read instead).
    bool ListenForChanges(std::function<void(const QString& text)> heard);
    QString OthersChangeMark();
    // A server base whose connection was found gone: its data stays as last read, writes are
    // refused with a message until Reconnect brings it back.
    bool IsLinkLost() const { return FLinkLost; }
    // Asks the server whether the connection holds, noting a loss; true while it holds.
    bool CheckLink();
    // Connects to the same server base again; true once it is back.
    bool Reconnect();

    static QString DateToSQL(TDateTime date);
    static QString FloatToSQL(double value);

    TPrompt& Prompt();
    void SetPrompt(TPrompt* prompt) { FPrompt = prompt; }

    QTimer Timer;

Q_SIGNALS:
    // A base was opened, or a server base connected again.
    void Connected();

protected:
    virtual void AfterConnect() {}
    virtual void CheckBaseVersion() {}
    virtual QString GetPassword() const { return {}; }
    virtual void TimerTick() {}
    // Turns a failure to open into a text a user understands.
    virtual QString DescribeOpenError(const QString& error) const { return error; }

private:
    void ConfigureConnection();
    // Notes what a statement writes, for the announcement of a server base.
    void NoteWrite(const QString& sql, const QVariantList& params);
    void NotePendingInsert();
    void Announce();
    void OpenFile();
    void OpenServer();
    TBaseConnection& Connection();

    std::unique_ptr<TBaseConnection> FConnection;
    QString FDatabasePath;
    int FTransactionLevel = 0;
    bool FReadOnly = false;
    QHash<QString, TTableInfo> FTableInfo;
    TPrompt* FPrompt = nullptr;
    int FConnectionSerial = 0;
    bool FLinkLost = false;
    // What the open transaction (or the last statement outside one) changed, and the table whose
    // new row's key is still to come from LastInsertId.
    TBaseChanges FChanges;
    QString FPendingInsert;
    // The table each statement text writes, empty for a read.
    QHash<QString, QString> FWrittenTable;
};
