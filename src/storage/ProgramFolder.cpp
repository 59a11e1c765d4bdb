#include "storage/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "storage/PgConnection.h"

namespace {
QString& Override() {
    static QString path;
    return path;
}

QString& ProgramDirForTest() {
    static QString path;
    return path;
}

QString GivenFolder() {
    if (!Override().isEmpty()) return Override();
    const QString fromEnvironment = qEnvironmentVariable("ZARO_HOME");
    return fromEnvironment.isEmpty() ? QString() : QDir(fromEnvironment).absolutePath();
}

// The program's own folder when a ZARO.ini beside the binary asks for portable mode.
QString PortableProgramDir() {
    const QString programDir =
        ProgramDirForTest().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramDirForTest();
    if (programDir.isEmpty() || !QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("ZARO.ini"))))
        return {};
    return programDir;
}
}  // namespace

void TProgramFolder::SetOverride(const QString& path) {
    Override() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

void TProgramFolder::SetProgramDirForTest(const QString& path) { ProgramDirForTest() = path; }

bool TProgramFolder::IsPortable() { return !GivenFolder().isEmpty() || !PortableProgramDir().isEmpty(); }

QString TProgramFolder::Path() {
    const QString given = GivenFolder();
    if (!given.isEmpty()) return given;
    const QString portable = PortableProgramDir();
    if (!portable.isEmpty()) return portable;
    // Named here rather than by the application's name, so that it is ~/.local/share/ZARO
    // whatever organisation name the program sets.
    const QString dataDir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("ZARO"));
    QDir().mkpath(dataDir);
    return dataDir;
}

QString TProgramFolder::ResolveBaseName(const QString& name) {
    // A base on a server is named by its address, which is no path.
    if (TPgConnection::IsServerAddress(name)) return name.trimmed();
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path)) path = QDir(Path()).filePath(path);
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    if (!info.exists() && info.suffix().isEmpty()) path += QLatin1Char('.') + BaseExtension();
    return path;
}

QString TProgramFolder::StoredBaseName(const QString& fullPath) {
    if (TPgConnection::IsServerAddress(fullPath)) return fullPath.trimmed();
    const QString relative = QDir(Path()).relativeFilePath(fullPath);
    return QDir::isRelativePath(relative) ? relative : QDir::cleanPath(fullPath);
}
