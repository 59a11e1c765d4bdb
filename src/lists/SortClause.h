#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "lists/SortMarker.h"

// The "order by" line of a list: the marked column first (through the mapping from grid field to
// SQL text, field names compared in lower case), then each default column whose text the line does
// not already contain. Without a marker the line keeps the blank the rule leaves after "order by".
QString BuildSortClause(const TSortMarker& marker, const QStringList& defaultColumns,
                        const QHash<QString, QString>& mapping = {});
