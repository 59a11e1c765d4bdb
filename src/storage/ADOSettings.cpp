#include "storage/ADOSettings.h"

#include "storage/FormBaseData.h"

void TADOSettings::Assign(const TSettings& source) {
    TSettings::Assign(source);
    if (auto* other = dynamic_cast<const TADOSettings*>(&source)) FConfigData = other->FConfigData;
}

void TADOSettings::LoadConfig() {
    if (!FConfigData) return;
    auto config = FConfigData->OpenSQL(QStringLiteral("select * from Config"));
    LoadFromDataSet(*config);
}

void TADOSettings::SaveConfig() {
    if (!FConfigData) return;
    auto config = FConfigData->OpenSQL(QStringLiteral("select * from Config"));
    SaveToDataSet(*config);
}
