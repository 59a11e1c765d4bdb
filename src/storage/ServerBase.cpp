#include "storage/ServerBase.h"

#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/Schema.h"

bool CreateServerBase(const QString& address, QString& error) {
    try {
        TPgConnection connection;
        connection.Open(address);
        const qint64 taken =
            connection
                .Value(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid=c.relnamespace "
                                      "where n.nspname=current_schema() and c.relkind in ('r', 'v', 'm', 'p', 'f')"))
                .toLongLong();
        if (taken > 0) {
            error = QStringLiteral("База данных на сервере не пуста: новую базу создают в пустой базе данных (") +
                    TPgConnection::DisplayAddress(address) + QLatin1Char(')');
            return false;
        }
        connection.BeginWrite();
        for (const QString& statement : ServerSchemaStatements()) connection.Exec(statement);
        connection.Exec(QStringLiteral("commit"));
        return true;
    } catch (const EDatabaseError& failure) {
        error = failure.Message();
        return false;
    }
}
