#pragma once

#include <QString>
#include <QStringList>

// The full-disk cases mount a 64 KiB tmpfs in a mount namespace of their own (`unshare --mount`),
// which needs root and a machine that allows the namespace: a chroot or most containers do not.

// Empty when such a disk can be made here; otherwise why not, for QSKIP.
QString SmallDiskUnavailable();
// Mounts a 64 KiB disk on the folder disk in a mount namespace of its own and runs the test program
// itself there as `--worker WORKER_ARGUMENTS`; the disk vanishes with it. The worker's exit status,
// 77 when no small disk could be mounted, -1 when it did not end within a minute.
int RunWorkerOnSmallDisk(const QString& disk, const QStringList& workerArguments);
// The test program itself run again with only the given test function, with an `unshare` first
// on PATH that is refused as in a chroot; its exit status and all it printed.
struct TDeniedNamespaceRun {
    int Code = -1;
    QString Output;
};
TDeniedNamespaceRun RunWithNamespaceDenied(const QString& testFunction);
// What the refused `unshare` says.
QString DeniedNamespaceMessage();
