/*
 * Checks a list of row numbers before it goes into an in-list, and throws on anything but signed
 * integers and commas.
 */
#include "storage/IdList.h"

#include <QRegularExpression>

#include "storage/DatabaseError.h"

QString CheckedIdList(const QString& ids) {
    static const QRegularExpression valid(QStringLiteral(R"(^\s*-?\d+\s*(,\s*-?\d+\s*)*$)"));
    if (!ids.isEmpty() && !valid.match(ids).hasMatch())
        throw EDatabaseError(QStringLiteral("Неверный список номеров: ") + ids);
    return ids;
}
