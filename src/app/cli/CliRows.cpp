/*
 * Runs a prepared query for the CLI commands after turning its parameters into doubles, 64-bit
 * integers or text.
 */
#include "app/cli/CliRows.h"

#include "storage/FormBaseData.h"

namespace {

// Only doubles and integers keep their kind; everything else goes as text.
QVariantList Bound(const QVariantList& params) {
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& value : params) {
        if (value.typeId() == QMetaType::Double)
            bound << value.toDouble();
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            bound << value.toLongLong();
        else
            bound << value.toString();
    }
    return bound;
}

}  // namespace

TCliRows::TCliRows(TFormBaseData& data, const QString& sql, const QVariantList& params)
    : FStatement(data.Prepare(sql, Bound(params))) {}

// Decodes the column's UTF-8 bytes from Utf8 into a QString.
QString TCliRows::Text(int column) const {
    const QByteArrayView text = Utf8(column);
    return QString::fromUtf8(text.data(), text.size());
}
