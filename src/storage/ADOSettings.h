#pragma once

#include "storage/Settings.h"

class TFormBaseData;
class TMyQuery;

// Adds the settings held in the base's Config table, read each time a base is opened.
class TADOSettings : public TSettings {
public:
    using TSettings::TSettings;

    virtual void LoadFromDataSet(TMyQuery& config) = 0;
    virtual void SaveToDataSet(TMyQuery& config) = 0;
    void Assign(const TSettings& source) override;

    // The data module whose base holds the Config table; none means no Config settings.
    void SetConfigDataSet(TFormBaseData* data) { FConfigData = data; }
    TFormBaseData* ConfigDataSet() const { return FConfigData; }
    void LoadConfig();
    void SaveConfig();

private:
    TFormBaseData* FConfigData = nullptr;
};
