/*
 * Prepares a folder "out" inside a temporary root in the way the chosen failure needs. It then
 * records the folder's entries and takes away the write rights, so Unchanged can later compare
 * against that snapshot.
 */
#include "support/FailingTarget.h"

#include <QFile>
#include <QTest>

namespace {
// Read and execute for everyone and no write: execute keeps the folder enterable, so writes fail
// for lack of rights, not of access.
const QFileDevice::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::ExeOther;
}

void TFailingTarget::AddRows() {
    QTest::addColumn<QString>("failure");
    for (const char* failure : {"read-only folder", "missing folder", "name taken by a folder"})
        QTest::newRow(failure) << QString::fromLatin1(failure);
}

TFailingTarget::TFailingTarget(const QString& failure, const QString& fileName) : FFolder(FRoot.path()) {
    FFolder.mkdir(QStringLiteral("out"));
    FFolder.cd(QStringLiteral("out"));
    FTarget = FFolder.filePath(fileName);
    if (failure == QLatin1String("missing folder")) {
        // The subfolder is never created, so the target's own folder is missing.
        FTarget = FFolder.filePath(QStringLiteral("нет/") + fileName);
    } else if (failure == QLatin1String("name taken by a folder")) {
        // A folder of the file's own name stands where the file would go, so opening it as a file
        // fails.
        FFolder.mkdir(fileName);
    } else {
        // Only the read-only case writes an earlier file, before the folder loses its write right;
        // the other cases leave FEarlier empty.
        FEarlier = "written earlier";
        QFile file(FTarget);
        if (!file.open(QIODevice::WriteOnly) || file.write(FEarlier) != FEarlier.size())
            qFatal("cannot write the earlier file");
    }
    FBefore = Entries();
    // The other user must reach the folder to be refused by it.
    QFile::setPermissions(FRoot.path(), kReadOnly | QFile::WriteOwner);
    if (failure == QLatin1String("read-only folder")) QFile::setPermissions(FFolder.path(), kReadOnly);
}

// Only "out" needs its owner write back; the root kept WriteOwner from the constructor.
TFailingTarget::~TFailingTarget() { QFile::setPermissions(FFolder.path(), kReadOnly | QFile::WriteOwner); }

QStringList TFailingTarget::Entries() const {
    return FFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The entry lists must match exactly. File content is checked only where an earlier file was
// written.
bool TFailingTarget::Unchanged() const {
    if (Entries() != FBefore) return false;
    if (FEarlier.isEmpty()) return true;
    QFile file(FTarget);
    return file.open(QIODevice::ReadOnly) && file.readAll() == FEarlier;
}
