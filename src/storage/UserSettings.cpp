/*
 * Portable installs keep user settings in a name-user.ini file in the program folder; others use
 * the platform's native per-user store under name.
 */
#include "storage/UserSettings.h"

#include <QDir>

#include "storage/ProgramFolder.h"

std::unique_ptr<QSettings> OpenUserSettings(const QString& name) {
    if (TProgramFolder::IsPortable())
        return std::make_unique<QSettings>(QDir(TProgramFolder::Path()).filePath(name + QStringLiteral("-user.ini")),
                                           QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, name);
}
