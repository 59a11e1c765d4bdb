/*
 * Reads and writes the remembered save folder under the Folders/Save key of the user's settings.
 */
#include "storage/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "storage/UserSettings.h"

namespace {

const QString kSaveFolderKey = QStringLiteral("Folders/Save");

}  // namespace

QString SaveFolder() {
    const QString remembered = OpenUserSettings()->value(kSaveFolderKey).toString();
    // A remembered folder that no longer exists falls back to the documents folder, or to home
    // when the system names none.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void RememberSaveFolder(const QString& filePath) {
    if (filePath.isEmpty()) return;
    OpenUserSettings()->setValue(kSaveFolderKey, QFileInfo(filePath).absolutePath());
}
