#include "storage/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& Override() {
    static QString path;
    return path;
}
}  // namespace

void TProgramFolder::SetOverride(const QString& path) {
    Override() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString TProgramFolder::Path() {
    if (!Override().isEmpty()) return Override();
    const QString fromEnvironment = qEnvironmentVariable("ZARO_HOME");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!programDir.isEmpty() && QFileInfo(programDir).isWritable()) return programDir;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QString TProgramFolder::ResolveBaseName(const QString& name) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path)) path = QDir(Path()).filePath(path);
    path = QDir::cleanPath(path);
    const QFileInfo info(path);
    if (!info.exists() && info.suffix().isEmpty()) path += QLatin1Char('.') + BaseExtension();
    return path;
}

QString TProgramFolder::StoredBaseName(const QString& fullPath) {
    const QString relative = QDir(Path()).relativeFilePath(fullPath);
    return QDir::isRelativePath(relative) ? relative : QDir::cleanPath(fullPath);
}
