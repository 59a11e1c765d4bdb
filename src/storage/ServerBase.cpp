/*
 * Builds the base structure in a PostgreSQL database that has no tables, and turns any
 * EDatabaseError from connecting or from a statement into the returned error text.
 */
#include "storage/ServerBase.h"

#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/Schema.h"

bool CreateServerBase(const QString& address, QString& error) {
    try {
        TPgConnection connection;
        connection.Open(address);
        if (!connection.HasNoTables()) {
            error = QStringLiteral("База данных на сервере не пуста: новую базу создают в пустой базе данных (") +
                    TPgConnection::DisplayAddress(address) + QLatin1Char(')');
            return false;
        }
        // The statements run after BeginWrite and count only with the final commit, so an
        // exception from any of them skips that commit.
        connection.BeginWrite();
        for (const QString& statement : ServerSchemaStatements()) connection.Exec(statement);
        connection.Exec(QStringLiteral("commit"));
        return true;
    } catch (const EDatabaseError& failure) {
        error = failure.Message();
        return false;
    }
}
