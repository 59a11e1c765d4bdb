#pragma once

#include <QString>

// An id list for an in-list: digits and commas only; anything else is refused with an error,
// so no outside text can reach the statement.
QString CheckedIdList(const QString& ids);
