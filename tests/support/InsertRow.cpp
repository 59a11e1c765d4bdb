/*
 * Builds one parameterized insert. QVariantMap gives keys() and values() in the same key order, so
 * each placeholder lines up with its column.
 */
#include "support/InsertRow.h"

#include <QStringList>

#include "model/DmMain.h"

int InsertRow(TdmMain& data, const QString& table, const QVariantMap& values) {
    const QStringList columns = values.keys();
    data.ExecSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table, columns.join(QLatin1Char(',')),
                          QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                 values.values());
    return static_cast<int>(data.LastInsertId());
}
