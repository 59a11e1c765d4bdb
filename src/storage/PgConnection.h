#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "storage/BaseConnection.h"
#include "storage/PgQueries.h"
#include "storage/PgSql.h"

// A PostgreSQL database as the open base, through Qt's QPSQL driver. The address is a connection URI
// (postgresql://user@host:port/base?sslmode=…) or key=value settings such as "service=zaro";
// a password comes from libpq's own sources (~/.pgpass, PGPASSWORD, the service file).
class TPgConnection : public TBaseConnection {
public:
    TPgConnection() = default;
    ~TPgConnection() override;
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // Connects; throws EDatabaseError with a Russian text when the server refuses, EPasswordWanted
    // when it wants a password it was not given or did not take the one given. A password the user
    // typed for this address in this program (TServerPasswords) goes before libpq's own sources.
    void Open(const QString& address);
    void Close() override;
    bool IsOpen() const override { return FQueries != nullptr; }
    bool IsServer() const override { return true; }

    std::unique_ptr<TBaseStatement> Prepare(const QString& sql, const QVariantList& params) override;
    qint64 LastInsertId() override;
    // Writers of one base take turns, as on a file: read, compare and write see no other writer.
    void BeginWrite() override;
    QString ChangeMark() override;
    TTableInfo ReadTableInfo(const QString& table) override;
    qint64 KeyCounter(const TTableInfo& table) override;
    void SetKeyCounter(const TTableInfo& table, qint64 value) override;
    bool HasNoTables() override;
    bool AnnouncesChanges() const override { return true; }
    // A notification sent with the transaction and delivered only when it commits.
    void AnnounceChanges(const QString& text) override;
    // Listens on the base's channel; the driver delivers through the thread's event loop.
    bool ListenForChanges(std::function<void(const QString& text)> heard) override;
    bool IsAlive() override;

    // Whether an address names a server base rather than a file.
    static bool IsServerAddress(const QString& address);
    // The address with any password in it left out, for messages.
    static QString DisplayAddress(const QString& address);

private:
    std::shared_ptr<TPgQueries> FQueries;
    QHash<QString, std::shared_ptr<const TPgSql>> FTranslated;
};
