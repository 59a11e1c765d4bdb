/*
 * Replaces a file only once its new content is complete. The constructor names a hidden temporary
 * file beside the target. Create checks the folder and creates that file; the caller writes
 * TemporaryPath; Commit gives the file the target's rights and renames it over the target. The
 * calls must come in that order, since Commit renames whatever Create made.
 */
#include "reports/ExportFileTarget.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "reports/ExportFileText.h"

TExportFileTarget::TExportFileTarget(const QString& path)
    : FPath(QFileInfo(path).absoluteFilePath()),
      FTemporary(QFileInfo(FPath).absolutePath() + QStringLiteral("/.") + QFileInfo(FPath).fileName() +
                 QStringLiteral(".XXXXXX")) {
    // With auto-remove on, an export that fails or is abandoned before Commit deletes its
    // temporary file when the object is destroyed.
    FTemporary.setAutoRemove(true);
}

bool TExportFileTarget::Create(QString* reason) {
    const QString folder = QFileInfo(FPath).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        *reason = QStringLiteral("нет папки «%1»").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!FTemporary.open()) {
        *reason = QStringLiteral("нельзя создать файл в папке «%1»").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The file is closed at once; QTemporaryFile keeps its name reserved for the caller, which
    // reopens it by path.
    FTemporary.close();
    return true;
}

bool TExportFileTarget::Commit(QString* reason) {
    QFileInfo target(FPath);
    // A new file gets read and write for its owner and read for the group and others; a replaced
    // file keeps the rights it had.
    const QFileDevice::Permissions permissions =
        target.exists() ? QFile::permissions(FPath)
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther;
    QFile::setPermissions(FTemporary.fileName(), permissions);
    // QFile::rename refuses an existing target; the system call replaces it in one step.
    if (std::rename(QFile::encodeName(FTemporary.fileName()).constData(), QFile::encodeName(FPath).constData()) != 0) {
        *reason = QStringLiteral("нельзя заменить файл «%1»: %2")
                      .arg(QDir::toNativeSeparators(FPath), SystemErrorReason(errno));
        return false;
    }
    // After the rename, the file belongs to the target name, so the temporary object must no
    // longer remove it.
    FTemporary.setAutoRemove(false);
    return true;
}
