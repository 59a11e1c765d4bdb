#include "storage/UserSettings.h"

std::unique_ptr<QSettings> OpenUserSettings(const QString& name) {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, name);
}
