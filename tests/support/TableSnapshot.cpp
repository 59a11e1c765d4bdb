/*
 * Dumps tables into one text that can be compared: each row is a line of its table name and its
 * values joined by "|", and the lines are joined by newlines.
 */
#include "support/TableSnapshot.h"

#include "model/DmMain.h"

QString TableSnapshot(TdmMain& data, const QStringList& tables) {
    QStringList lines;
    for (const QString& table : tables) {
        // Ordering by the first column makes two snapshots of the same rows list them in the same
        // order.
        auto rows = data.OpenSQL(QStringLiteral("select * from %1 order by 1").arg(table));
        for (; !rows->Eof(); rows->Next()) {
            QStringList values{table};
            for (int field = 0; field < rows->FieldCount(); ++field) {
                const QVariant& value = rows->Value(field);
                // Null shows as ∅ and anything else as text:type, so the number 5 and the text "5"
                // give different lines.
                values << (value.isNull() ? QStringLiteral("∅")
                                          : value.toString() + QLatin1Char(':') + value.typeName());
            }
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
