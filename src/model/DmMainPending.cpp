// TEMPORARY scaffold while the data-module operations are being written; every entry here goes away
// as its real implementation lands. This file must not exist on a finished main.
#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/DatabaseError.h"

#define ZARO_PENDING throw EDatabaseError(QStringLiteral("pending: ") + QLatin1String(__func__))
