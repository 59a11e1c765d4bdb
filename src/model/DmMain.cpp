/*
 * Constructs the data module with its settings, which read and write their config rows through the
 * module itself; the user's files are read only when asked for, and the config rows are loaded
 * again after each connect.
 */
#include "model/DmMain.h"

#include "storage/Clock.h"

TdmMain::TdmMain(QObject* parent, TSettingsSource source)
    : TFormBaseData(parent), FSettings(std::make_unique<TZAROSettings>()) {
    // Linked before anything loads, so both Load and the LoadConfig after a connect find the
    // module.
    FSettings->SetConfigDataSet(this);
    if (source == TSettingsSource::UserFiles) FSettings->Load();
    FCurrentDay = TClock::Today();
}

TdmMain::~TdmMain() = default;

void TdmMain::AfterConnect() { FSettings->LoadConfig(); }

QString TdmMain::GetPassword() const { return FSettings->DatabasePassword; }

QString TdmMain::DescribeOpenError(const QString& error) const {
    // Errors from opening a file that is not this program's base, a foreign file or one lacking
    // its tables or columns, become one user message; any other error passes through unchanged.
    if (error.contains(QLatin1String("not a database")) || error.contains(QLatin1String("no such table")) ||
        error.contains(QLatin1String("no such column")) || error.startsWith(QStringLiteral("В базе нет ")))
        return QStringLiteral("Файл не является базой данных программы.");
    return error;
}
