/*
 * Keeps the program's settings in three stores and moves them between memory and each store. The
 * constructor sets defaults, and every reader below overwrites a field only when its stored text
 * parses, so a missing or malformed entry leaves the default in place. The registry part holds the
 * default customer and place. The ini part holds the database, working-day times, version notice,
 * calendar, backup and password entries, and the data-set part holds the event announcement values
 * from the base's config rows. Times are written as "HH:mm:ss" text and numbers and flags as
 * decimal text, which the Read helpers parse back.
 */
#include "storage/ZAROSettings.h"

#include <QTime>

#include "storage/MyQuery.h"

namespace {

// Prefix of every key in the Defaults group; the backup keys sit outside it under "Backup/".
const QString kDefaults = QStringLiteral("Defaults/");

// Writes only the time of day, zero-padded, so 08:00 comes out as "08:00:00", which either format
// in ReadTime accepts.
QString TimeText(TDateTime value) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMs(value))).toString(QStringLiteral("HH:mm:ss"));
}

// Tries the form with seconds first, then the shorter one, so both "8:00:00" and "8:00" parse;
// text matching neither, an absent key included, leaves the field unchanged.
void ReadTime(QSettings& ini, const QString& key, TDateTime& field) {
    const QString text = ini.value(kDefaults + key).toString().trimmed();
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid()) {
            field = time.msecsSinceStartOfDay() / kMsPerDay;
            return;
        }
    }
}

// The value is read as trimmed text, so " 15 " gives 15, while "abc" or an empty entry fails toInt
// and keeps the current field.
void ReadInt(QSettings& ini, const QString& key, int& field) {
    bool ok = false;
    const int value = ini.value(kDefaults + key).toString().trimmed().toInt(&ok);
    if (ok) field = value;
}

// Seeds the integer from the flag so a failed read writes the old flag back; any nonzero number,
// such as 2 or -1, counts as true.
void ReadBool(QSettings& ini, const QString& key, bool& field) {
    int value = field ? 1 : 0;
    ReadInt(ini, key, value);
    field = value != 0;
}

// A count of copies to keep: 0 keeps none of that period, a wrong or negative one leaves the default.
void ReadKeepCount(QSettings& ini, const QString& key, int& field) {
    // The key is used as given, so callers pass the full "Backup/..." path rather than a key under
    // Defaults.
    bool ok = false;
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    if (ok && value >= 0) field = value;
}

}  // namespace

// SetDefaults runs first so that the later loads, which only overwrite what parses, start from
// known values.
TZAROSettings::TZAROSettings(const QString& name) : TADOSettings(name) {
    SetDefaults();
    UseRegistry = true;
    UseIni = true;
}

void TZAROSettings::SetDefaults() {
    DefaultCustomer = 0;
    DefaultPlace = 0;
    DefaultTimeStart = EncodeTime(8, 0);
    DefaultTimeEnd = EncodeTime(17, 0);
    MinJobDurationForShowInWorkDay = EncodeTime(0, 15);
    EventOnlyOnce = false;
    EventYestoday = false;
    DaysBefor = 0;
    NotifyNewVer = true;
    NotifyNewVerBetta = false;
    NewVersionUrl = QStringLiteral("https://zaro-organizer.ru/files/zarover.txt");
    ScaleCalendarInHour = 8;
    MainView = 1;
    TimeScroll = EncodeTime(0, 15);
    DatabasePassword = QStringLiteral("Kromwala");
    BackupFolder.clear();
    BackupKeeping = TBackupKeeping();
}

void TZAROSettings::LoadFromRegistry(QSettings& registry) {
    // Each field is reset to 0 before reading, so a missing registry entry yields 0 rather than
    // the value held before.
    ReadInt(registry, QStringLiteral("DefaultCustomer"), DefaultCustomer = 0);
    ReadInt(registry, QStringLiteral("DefaultPlace"), DefaultPlace = 0);
}

void TZAROSettings::SaveToRegistry(QSettings& registry) {
    registry.setValue(kDefaults + QStringLiteral("DefaultCustomer"), QString::number(DefaultCustomer));
    registry.setValue(kDefaults + QStringLiteral("DefaultPlace"), QString::number(DefaultPlace));
}

void TZAROSettings::LoadFromIni(QSettings& ini) {
    // The base part is loaded first; FDatabase is then set here whether or not the ini holds it,
    // falling back to GetDefaultDatabase.
    TADOSettings::LoadFromIni(ini);
    // A server address may name several hosts, which the ini format reads as a list.
    const QVariant database = ini.value(kDefaults + QStringLiteral("Database"), GetDefaultDatabase());
    // For example a stored value host1,host2 comes back as a two-item list and is rejoined to
    // "host1,host2"; a single value is taken as text.
    FDatabase = database.typeId() == QMetaType::QStringList ? database.toStringList().join(QLatin1Char(','))
                                                            : database.toString();
    ReadTime(ini, QStringLiteral("DefaultTimeStart"), DefaultTimeStart);
    ReadTime(ini, QStringLiteral("DefaultTimeEnd"), DefaultTimeEnd);
    ReadTime(ini, QStringLiteral("MinJobDurationForShowInWorkDay"), MinJobDurationForShowInWorkDay);
    ReadBool(ini, QStringLiteral("NotifyNewVer"), NotifyNewVer);
    ReadBool(ini, QStringLiteral("NotifyNewVerBetta"), NotifyNewVerBetta);
    // Checked with contains so that an entry present but empty replaces the default and turns the
    // check off, while an absent entry keeps the default.
    if (ini.contains(kDefaults + QStringLiteral("NewVersionUrl")))
        NewVersionUrl = ini.value(kDefaults + QStringLiteral("NewVersionUrl")).toString().trimmed();
    // Lets a test run or a private mirror point the check elsewhere, or nowhere (empty), without an ini file.
    if (qEnvironmentVariableIsSet("ZARO_NEW_VERSION_URL"))
        NewVersionUrl = qEnvironmentVariable("ZARO_NEW_VERSION_URL").trimmed();
    ReadInt(ini, QStringLiteral("ScaleCalendarInHour"), ScaleCalendarInHour);
    ReadInt(ini, QStringLiteral("MainView"), MainView);
    ReadTime(ini, QStringLiteral("TimeScroll"), TimeScroll);
    // The current folder is the fallback, so an absent entry keeps it; whatever is read is
    // trimmed.
    BackupFolder = ini.value(QStringLiteral("Backup/Folder"), BackupFolder).toString().trimmed();
    ReadKeepCount(ini, QStringLiteral("Backup/Daily"), BackupKeeping.Daily);
    ReadKeepCount(ini, QStringLiteral("Backup/Weekly"), BackupKeeping.Weekly);
    ReadKeepCount(ini, QStringLiteral("Backup/Monthly"), BackupKeeping.Monthly);
    // Only a non-empty entry replaces the password, so the ini can change it but not clear it.
    const QString password = ini.value(kDefaults + QStringLiteral("DatabasePassword")).toString();
    if (!password.isEmpty()) DatabasePassword = password;
}

// Customer and place are written by SaveToRegistry and the event values by SaveToDataSet;
// NewVersionUrl and the password are not written at all.
void TZAROSettings::SaveToIni(QSettings& ini) {
    TADOSettings::SaveToIni(ini);
    ini.setValue(kDefaults + QStringLiteral("Database"), FDatabase);
    ini.setValue(kDefaults + QStringLiteral("DefaultTimeStart"), TimeText(DefaultTimeStart));
    ini.setValue(kDefaults + QStringLiteral("DefaultTimeEnd"), TimeText(DefaultTimeEnd));
    ini.setValue(kDefaults + QStringLiteral("MinJobDurationForShowInWorkDay"),
                 TimeText(MinJobDurationForShowInWorkDay));
    ini.setValue(kDefaults + QStringLiteral("NotifyNewVer"), NotifyNewVer ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(kDefaults + QStringLiteral("NotifyNewVerBetta"),
                 NotifyNewVerBetta ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(kDefaults + QStringLiteral("ScaleCalendarInHour"), QString::number(ScaleCalendarInHour));
    ini.setValue(kDefaults + QStringLiteral("MainView"), QString::number(MainView));
    ini.setValue(kDefaults + QStringLiteral("TimeScroll"), TimeText(TimeScroll));
    ini.setValue(QStringLiteral("Backup/Folder"), BackupFolder);
    ini.setValue(QStringLiteral("Backup/Daily"), BackupKeeping.Daily);
    ini.setValue(QStringLiteral("Backup/Weekly"), BackupKeeping.Weekly);
    ini.setValue(QStringLiteral("Backup/Monthly"), BackupKeeping.Monthly);
}

// The base part is always copied; the fields below only when the source is itself a TZAROSettings,
// so assigning from another TSettings subclass leaves them as they were.
void TZAROSettings::Assign(const TSettings& source) {
    TADOSettings::Assign(source);
    if (auto* other = dynamic_cast<const TZAROSettings*>(&source)) {
        DefaultCustomer = other->DefaultCustomer;
        DefaultPlace = other->DefaultPlace;
        DefaultTimeStart = other->DefaultTimeStart;
        DefaultTimeEnd = other->DefaultTimeEnd;
        NotifyNewVer = other->NotifyNewVer;
        NotifyNewVerBetta = other->NotifyNewVerBetta;
        NewVersionUrl = other->NewVersionUrl;
        BackupFolder = other->BackupFolder;
        BackupKeeping = other->BackupKeeping;
    }
}

// Each key is looked up on its own and a key not found leaves its field unchanged; for the two
// flags any nonzero NumericConfig reads as true.
void TZAROSettings::LoadFromDataSet(TMyQuery& config) {
    if (LocateConfig(config, QStringLiteral("seoo")))
        EventOnlyOnce = config.AsInteger(QStringLiteral("NumericConfig")) != 0;
    if (LocateConfig(config, QStringLiteral("sey")))
        EventYestoday = config.AsInteger(QStringLiteral("NumericConfig")) != 0;
    if (LocateConfig(config, QStringLiteral("sedb"))) DaysBefor = config.AsInteger(QStringLiteral("NumericConfig"));
}

void TZAROSettings::SaveToDataSet(TMyQuery& config) {
    // Flags are stored as 1 or 0, matching the nonzero test in LoadFromDataSet.
    const std::pair<QString, int> values[] = {{QStringLiteral("seoo"), EventOnlyOnce ? 1 : 0},
                                              {QStringLiteral("sey"), EventYestoday ? 1 : 0},
                                              {QStringLiteral("sedb"), DaysBefor}};
    for (const auto& [key, value] : values) WriteConfigNumber(config, key, value);
}
