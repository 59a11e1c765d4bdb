/*
 * Keeps settings in two stores chosen by the UseRegistry and UseIni flags. Load reads the user
 * store first and then the ini file, and Save writes them in the same order, syncing each one. The
 * base class keeps only the database path, in the user store under "Defaults/Database". Its ini
 * hooks do nothing, so descendants fill them in.
 */
#include "storage/Settings.h"

#include <QDir>

#include "storage/ProgramFolder.h"
#include "storage/UserSettings.h"

TSettings::TSettings(const QString& name) : FName(name) {}

// An empty stored path falls back to the default, so SetDatabase with an empty text restores it.
QString TSettings::GetDatabase() const { return FDatabase.isEmpty() ? GetDefaultDatabase() : FDatabase; }

QString TSettings::GetIniFileName() const {
    return QDir(TProgramFolder::Path()).filePath(FName + QStringLiteral(".ini"));
}

void TSettings::LoadFromRegistry(QSettings& registry) {
    FDatabase = registry.value(QStringLiteral("Defaults/Database"), GetDefaultDatabase()).toString();
}

void TSettings::SaveToRegistry(QSettings& registry) {
    registry.setValue(QStringLiteral("Defaults/Database"), FDatabase);
}

void TSettings::LoadFromIni(QSettings&) {}

void TSettings::SaveToIni(QSettings&) {}

void TSettings::SetDefaults() { FDatabase = GetDefaultDatabase(); }

void TSettings::Assign(const TSettings& source) {
    FDatabase = source.FDatabase;
    FName = source.FName;
}

void TSettings::Load() {
    if (UseRegistry) {
        auto registry = OpenUserSettings(FName);
        // A store with no keys at all, as on a first run, gets the defaults instead of being read.
        if (registry->allKeys().isEmpty())
            SetDefaults();
        else
            LoadFromRegistry(*registry);
    }
    if (UseIni) {
        QSettings ini(GetIniFileName(), QSettings::IniFormat);
        LoadFromIni(ini);
    }
}

void TSettings::Save() {
    if (UseRegistry) {
        auto registry = OpenUserSettings(FName);
        SaveToRegistry(*registry);
        registry->sync();
    }
    if (UseIni) {
        QSettings ini(GetIniFileName(), QSettings::IniFormat);
        SaveToIni(ini);
        ini.sync();
    }
}
