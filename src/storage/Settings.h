#pragma once

#include <QSettings>
#include <QString>

// Settings kept in two stores as one object: the user's store ("registry") and the ini file in
// the program folder. Descendants say which fields live where.
class TSettings {
public:
    explicit TSettings(const QString& name);
    virtual ~TSettings() = default;

    virtual void LoadFromRegistry(QSettings& registry);
    virtual void SaveToRegistry(QSettings& registry);
    virtual void LoadFromIni(QSettings& ini);
    virtual void SaveToIni(QSettings& ini);
    virtual QString GetDefaultDatabase() const { return QStringLiteral("data\\Base.mdb"); }
    virtual void Load();
    virtual void Save();
    virtual void SetDefaults();
    virtual void Assign(const TSettings& source);

    const QString& Name() const { return FName; }
    QString GetDatabase() const;
    void SetDatabase(const QString& name) { FDatabase = name; }
    QString GetIniFileName() const;

    bool UseRegistry = false;
    bool UseIni = false;

protected:
    QString FName;
    QString FDatabase;
};
