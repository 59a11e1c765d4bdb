// TEMPORARY scaffold while the data-module operations are being written; every entry here goes away
// as its real implementation lands. This file must not exist on a finished main.
#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/DatabaseError.h"

#define ZARO_PENDING throw EDatabaseError(QStringLiteral("pending: ") + QLatin1String(__func__))

// jobs (DmMainJobs.cpp)
int TdmMain::LoadJob(TJob&, TMyQuery*) { ZARO_PENDING; }
int TdmMain::SaveJob(TJob&) { ZARO_PENDING; }
int TdmMain::DeleteJob(TJob&) { ZARO_PENDING; }
int TdmMain::DeleteJobById(int) { ZARO_PENDING; }
// series (DmMainSeries.cpp)
bool TdmMain::IsPeriodicityChanged(int, const TJob&) { ZARO_PENDING; }
TQueryPtr TdmMain::LoadJobPeriodicity(const TJob&, TQueryPtr) { ZARO_PENDING; }
int TdmMain::SavePeriodicity(TJob&) { ZARO_PENDING; }
TDateTime TdmMain::GetDateSequence() { ZARO_PENDING; }
void TdmMain::ExtendSeriesHorizon(TDateTime) {}
void TdmMain::GenerateRepeatingJobs(TDateTime) { ZARO_PENDING; }
void TdmMain::GenerateSeriesCopies(const TJob&, bool, TDateTime, TDateTime) { ZARO_PENDING; }
void TdmMain::ExtendSeries(TJob&) { ZARO_PENDING; }
void TdmMain::UpdateSeriesCopies(TJob&) { ZARO_PENDING; }
void TdmMain::DeleteSeries(TJob&) { ZARO_PENDING; }
void TdmMain::DeleteSeriesJobs(TJob&) { ZARO_PENDING; }
int TdmMain::GetSeriesCurrentJob(TJob&) { ZARO_PENDING; }
