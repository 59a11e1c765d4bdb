/*
 * Keeps the settings that are stored as numbers in the base's Config table, one row per key in
 * codestring with the value in NumericConfig. FConfigSeen holds each key's value as last read or
 * written, so SaveConfig stores only what changed here.
 */
#include "storage/ADOSettings.h"

#include "storage/FormBaseData.h"
#include "storage/MyQuery.h"
#include "storage/TransactionScope.h"

namespace {
const QString kKey = QStringLiteral("codestring");
const QString kNumber = QStringLiteral("NumericConfig");
}  // namespace

void TADOSettings::Assign(const TSettings& source) {
    TSettings::Assign(source);
    // The base link and the seen values are copied only from another TADOSettings; any other
    // source leaves them as they were.
    if (auto* other = dynamic_cast<const TADOSettings*>(&source)) {
        FConfigData = other->FConfigData;
        FConfigSeen = other->FConfigSeen;
    }
}

void TADOSettings::LoadConfig() {
    if (!FConfigData) return;
    // Cleared first, so that keys missing from the table count as never seen.
    FConfigSeen.clear();
    auto config = FConfigData->OpenSQL(QStringLiteral("select * from Config"));
    LoadFromDataSet(*config);
}

void TADOSettings::SaveConfig() {
    if (!FConfigData) return;
    // Restored on any failure, because the rolled-back rows no longer match the values noted
    // during the attempt.
    const auto seen = FConfigSeen;
    try {
        TTransactionScope transaction(*FConfigData);
        auto config = FConfigData->OpenSQL(QStringLiteral("select * from Config"));
        SaveToDataSet(*config);
        transaction.Commit();
    } catch (...) {
        FConfigSeen = seen;  // nothing was stored
        throw;
    }
}

bool TADOSettings::LocateConfig(TMyQuery& config, const QString& key) {
    if (!config.Locate(kKey, key)) return false;
    FConfigSeen.insert(key, config.AsFloat(kNumber));
    return true;
}

void TADOSettings::WriteConfigNumber(TMyQuery& config, const QString& key, double value) {
    const auto seen = FConfigSeen.constFind(key);
    // If the seen value is 5 and the new value is 5, nothing is written, even over a stored 7. If
    // the seen value is 5 and the new value is 6 while 6 is already stored, the code only notes 6.
    if (seen != FConfigSeen.cend() && *seen == value) return;
    if (config.Locate(kKey, key)) {
        if (!config.IsNull(kNumber) && config.AsFloat(kNumber) == value) {
            FConfigSeen.insert(key, value);
            return;
        }
        config.Edit();
    } else {
        config.Append();
        config.SetValue(kKey, key);
    }
    config.SetValue(kNumber, value);
    config.Post();
    FConfigSeen.insert(key, value);
}
