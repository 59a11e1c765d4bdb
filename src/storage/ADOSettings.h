#pragma once

#include <QHash>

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
    // Reads and writes under the base's write lock, and only the values changed here.
    void SaveConfig();

protected:
    // Makes the key's row current; true when it exists. Its number counts as the value last seen.
    bool LocateConfig(TMyQuery& config, const QString& key);
    // Writes the number only when it changed here since it was last read or written and differs from
    // the stored one, so another program's change of a value left alone here stays.
    void WriteConfigNumber(TMyQuery& config, const QString& key, double value);

private:
    TFormBaseData* FConfigData = nullptr;
    QHash<QString, double> FConfigSeen;
};
