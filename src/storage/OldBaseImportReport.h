#pragma once

#include <QStringList>

#include "storage/OldBaseImportResult.h"

// The closing report of an import as lines of text: the new base, rows per table, and every table
// and column that was not recognised.
QStringList OldBaseImportReport(const TOldBaseImportResult& result);
// The lines about what was not carried; empty when everything was recognised.
QStringList OldBaseImportRemarks(const TOldBaseImportResult& result);
