#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "storage/BaseStatement.h"
#include "storage/TableInfo.h"

// The open base behind the data module, an SQLite file or a PostgreSQL database: what the rest of
// the program asks of the engine, and the few things the two engines say differently.
class TBaseConnection {
public:
    virtual ~TBaseConnection() = default;

    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Whether the base lives on a database server rather than in a file.
    virtual bool IsServer() const = 0;

    // Prepares and binds a statement; throws EDatabaseError when it is wrong.
    virtual std::unique_ptr<TBaseStatement> Prepare(const QString& sql, const QVariantList& params) = 0;
    // Runs a statement and returns the number of rows it changed.
    int Exec(const QString& sql, const QVariantList& params = {}) { return Prepare(sql, params)->Run(); }
    // First column of the first row, or an invalid value when there is no row.
    QVariant Value(const QString& sql, const QVariantList& params = {}) { return Prepare(sql, params)->FirstValue(); }
    // The key of the row the last insert made.
    virtual qint64 LastInsertId() = 0;

    // Starts the outer transaction; a write in it cannot lose another program's update.
    virtual void BeginWrite() = 0;
    // A text that changes whenever the base's data may have changed, read without touching a table.
    virtual QString ChangeMark() = 0;
    // The table's columns and key; an empty info when there is no such table.
    virtual TTableInfo ReadTableInfo(const QString& table) = 0;
    // The last key the table's counter gave (0 when it gave none), and setting it, so that the
    // next new row gets the key after value.
    virtual qint64 KeyCounter(const TTableInfo& table) = 0;
    virtual void SetKeyCounter(const TTableInfo& table, qint64 value) = 0;
    // Whether the base holds no table at all.
    virtual bool HasNoTables() = 0;

    // Other programs' changes. An engine that can tell them (a server) announces what a transaction
    // changed inside it, and once listening calls back with the text of each other program's
    // announcement; a file cannot, so its OthersChangeMark is read every little while instead.
    virtual bool AnnouncesChanges() const { return false; }
    virtual void AnnounceChanges(const QString& text) { Q_UNUSED(text); }
    virtual bool ListenForChanges(std::function<void(const QString& text)> heard) {
        Q_UNUSED(heard);
        return false;
    }
    // A text that moves whenever another program committed a write; empty where changes are
    // announced.
    virtual QString OthersChangeMark() { return {}; }
    // Whether the connection still reaches its base (a server may be gone).
    virtual bool IsAlive() { return IsOpen(); }
};
