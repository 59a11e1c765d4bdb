#pragma once

#include <memory>

#include "storage/FormBaseData.h"
#include "storage/ZAROSettings.h"

// The application's data module: the open base, the settings, and every operation on the data.
class TdmMain : public TFormBaseData {
    Q_OBJECT
public:
    explicit TdmMain(QObject* parent = nullptr);
    ~TdmMain() override;

    TZAROSettings& Settings() { return *FSettings; }

    // Config rows
    QString GetBaseVersion();
    void SetBaseVersion(const QString& version);
    QString GetMinProgramVersion();
    void SetMinProgramVersion(const QString& version);
    TDateTime GetCheckUpdateDate();
    void SetCheckUpdateDate(TDateTime date);
    bool IsDemoBase();
    double GetConfigNumber(const QString& key, double missing = 0);
    void SetConfigNumber(const QString& key, double value);

    // Maintenance
    void CheckBaseVersion() override;
    void UpgradeBase();
    bool CompactOpenBase();
    bool CompactBase(const QString& source, const QString& destination, const QString& password);
    void UpdateDemoDates();
    // Creates an empty base at the configured place; reports why when it cannot.
    bool CreateBase(const QString& fileName);

    // Zero and NULL rules applied to every job and task row just before it is stored.
    static void JobBeforePost(TMyQuery& query);
    static void TaskBeforePost(TMyQuery& query);

    TDateTime FCurrentDay = 0;

protected:
    void AfterConnect() override;
    QString GetPassword() const override;
    QString DescribeOpenError(const QString& error) const override;

private:
    QString GetConfigText(const QString& key, const QString& missing);
    void SetConfigText(const QString& key, const QString& value);

    std::unique_ptr<TZAROSettings> FSettings;
};
