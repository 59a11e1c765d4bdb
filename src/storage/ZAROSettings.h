#pragma once

#include "storage/ADOSettings.h"
#include "storage/BackupKeeping.h"
#include "storage/DayCount.h"

// The program's settings: defaults for new jobs in the user's store, working day, calendar and
// version notices in the ini file, event announcement in the base.
class TZAROSettings : public TADOSettings {
public:
    explicit TZAROSettings(const QString& name = QStringLiteral("ZARO"));

    void LoadFromRegistry(QSettings& registry) override;
    void SaveToRegistry(QSettings& registry) override;
    void LoadFromIni(QSettings& ini) override;
    void SaveToIni(QSettings& ini) override;
    QString GetDefaultDatabase() const override { return QStringLiteral("data\\qel"); }
    void SetDefaults() override;
    void Assign(const TSettings& source) override;
    void LoadFromDataSet(TMyQuery& config) override;
    void SaveToDataSet(TMyQuery& config) override;

    int DefaultCustomer = 0;
    int DefaultPlace = 0;
    TDateTime DefaultTimeStart = 0;
    TDateTime DefaultTimeEnd = 0;
    TDateTime MinJobDurationForShowInWorkDay = 0;
    bool EventOnlyOnce = false;
    bool EventYestoday = false;
    // Stored 0 is the untouched default (the settings box offers 1 to 20): it means a week.
    int DaysBefor = 0;
    static constexpr int kDefaultDaysAhead = 7;
    // How many days ahead coming events are announced.
    int DaysAhead() const { return DaysBefor > 0 ? DaysBefor : kDefaultDaysAhead; }
    bool NotifyNewVer = true;
    bool NotifyNewVerBetta = false;
    int ScaleCalendarInHour = 8;
    int MainView = 1;
    TDateTime TimeScroll = 0;
    // Where the newest version number is asked for; read from the ini file only, empty = never ask.
    QString NewVersionUrl;
    // Where the automatic copies of a file base go (empty: "backups" beside the base) and how many
    // stay; ini file only.
    QString BackupFolder;
    TBackupKeeping BackupKeeping;
    // The base password of old files; kept as a setting, never written back or shown.
    QString DatabasePassword;
};
