#include "storage/DefaultIni.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <unistd.h>

#include "storage/ZAROSettings.h"

bool WriteDefaultIni() {
    TZAROSettings defaults;
    const QString path = defaults.GetIniFileName();
    if (QFileInfo::exists(path)) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QTemporaryFile written(path + QStringLiteral(".XXXXXX"));
    if (!written.open()) return false;
    written.close();
    {
        QSettings ini(written.fileName(), QSettings::IniFormat);
        defaults.SetDatabase(defaults.GetDefaultDatabase());
        defaults.SaveToIni(ini);
        // Not among the saved settings, so that an address given for one run never sticks.
        ini.setValue(QStringLiteral("Defaults/NewVersionUrl"), defaults.NewVersionUrl);
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    // Readable as any settings file, not only as the temporary one it was written as.
    QFile::setPermissions(written.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                  QFile::ReadOther);
    // A link fails when the name exists: the file is put in place whole, and only when absent.
    return ::link(QFile::encodeName(written.fileName()).constData(), QFile::encodeName(path).constData()) == 0 ||
           QFileInfo::exists(path);
}
