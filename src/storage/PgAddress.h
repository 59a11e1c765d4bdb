#pragma once

#include <QString>

class QSqlDatabase;

// Gives a QPSQL connection the server base's address: a connection URI
// (postgresql://user@host:port,host2:port2/base?sslmode=…) is split into host, port, base and user,
// its parameters becoming connect options; key=value settings such as "service=zaro" go to the
// driver as they stand.
void ApplyPgAddress(QSqlDatabase& database, const QString& address);
