#pragma once

#include <QString>
#include <QVariantMap>

class TdmMain;

// Inserts a row of the given columns straight into a table and returns its key; for fixtures that
// need rows the record operations would not write as they stand.
int InsertRow(TdmMain& data, const QString& table, const QVariantMap& values);
