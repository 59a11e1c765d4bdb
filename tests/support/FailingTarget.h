#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A file name in a folder that refuses the write in one of three ways, with a file written there
// earlier where one can stand, so a test sees that a refused write left everything as it was.
// Write while a TAsOtherUser lives: root may write anywhere.
class TFailingTarget {
public:
    // The data rows of the failures, in a column "failure".
    static void AddRows();

    // failure: "read-only folder", "missing folder" or "name taken by a folder".
    TFailingTarget(const QString& failure, const QString& fileName);
    // Gives the folder its write right back, so it can be removed.
    ~TFailingTarget();

    QString Target() const { return FTarget; }
    // Empty where no earlier file could stand.
    QByteArray Earlier() const { return FEarlier; }
    // The folder holds what it held before, and the earlier file its content.
    bool Unchanged() const;

private:
    QStringList Entries() const;

    QTemporaryDir FRoot;
    QDir FFolder;
    QString FTarget;
    QByteArray FEarlier;
    QStringList FBefore;
};
