/*
 * Returns the id stored in Config under the "icalbaseid" key, creating and saving a random UUID
 * the first time. A read-only base with no stored id gets the first 32 hex digits of the SHA-1 of
 * its absolute path instead. That value is the same on every run for the same path but is never
 * saved.
 */
#include "reports/CalendarBaseId.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUuid>

#include "model/DmMain.h"
#include "storage/TransactionScope.h"

namespace {

const QString kKey = QStringLiteral("icalbaseid");

QString StoredId(TdmMain& data) {
    return data.SelectValue(QStringLiteral("select NameString from Config where codestring=?"), {kKey}).toString();
}

}  // namespace

QString CalendarBaseId(TdmMain& data) {
    QString id = StoredId(data);
    if (!id.isEmpty()) return id;
    if (data.IsReadOnly()) {
        const QByteArray path = QFileInfo(data.DatabasePath()).absoluteFilePath().toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(32));
    }
    // Under the write lock: two programs exporting at once keep one name.
    TTransactionScope transaction(data);
    // Read again inside the transaction: an id stored by another writer since the first read is
    // kept. A new id updates an existing key row or inserts one if none exists.
    id = StoredId(data);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const bool hasRow =
            data.SelectValue(QStringLiteral("select count(*) from Config where codestring=?"), {kKey}).toInt() > 0;
        data.ExecSQL(hasRow ? QStringLiteral("update Config set NameString=? where codestring=?")
                            : QStringLiteral("insert into Config (NameString, codestring) values (?, ?)"),
                     {id, kKey});
    }
    transaction.Commit();
    return id;
}
