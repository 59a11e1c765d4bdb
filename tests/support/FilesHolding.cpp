/*
 * Walks every file under the folder recursively, hidden ones included, reading each whole; files
 * that fail to open are skipped.
 */
#include "support/FilesHolding.h"

#include <QDirIterator>
#include <QFile>

QStringList FilesHolding(const QString& folder, const QString& text) {
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) found << file.fileName();
    }
    return found;
}
