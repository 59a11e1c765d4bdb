/*
 * Runs test workers on a 64 KiB tmpfs so that writes hit a full disk, which needs a private mount
 * namespace made with unshare. SmallDiskUnavailable tries the same mount once and turns any
 * refusal into a skip reason. RunWorkerOnSmallDisk mounts the disk and replaces the shell with
 * this program in worker mode. RunWithNamespaceDenied runs one test function again with a failing
 * unshare first on PATH, so the skip path can be tested on a machine where namespaces work.
 */
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

QString DeniedNamespaceMessage() {
    return QStringLiteral("unshare: cannot change root filesystem propagation: Permission denied");
}

QString SmallDiskUnavailable() {
    // This check comes first because without root the mount fails anyway, and this message is
    // clearer than unshare's.
    if (::geteuid() != 0) return QStringLiteral("a small disk of its own needs root");
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) return QStringLiteral("a small disk of its own needs unshare");
    QTemporaryDir folder;
    if (!folder.isValid()) return QStringLiteral("no temporary folder for a small disk");
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the tmpfs inside the namespace, so it vanishes when sh exits. The
    // second "sh" fills $0, which makes the folder $1.
    probe.start(unshare, {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                          QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\""), QStringLiteral("sh"),
                          folder.path()});
    // A hung probe is killed and waited for, so no child is left behind.
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return QStringLiteral("unshare did not end");
    }
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return {};
    // The probe's merged output, for example a permission error, becomes the reason; a silent
    // failure reports its exit code instead.
    const QString said = QString::fromLocal8Bit(probe.readAll()).trimmed();
    return QStringLiteral("no mount namespace with a small disk here: %1")
        .arg(said.isEmpty() ? QStringLiteral("unshare ended with %1").arg(probe.exitCode()) : said);
}

int RunWorkerOnSmallDisk(const QString& disk, const QStringList& workerArguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("unshare"),
                  QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                              QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77; shift; exec \"$@\""),
                              QStringLiteral("sh"), disk, QCoreApplication::applicationFilePath(), QStringLiteral("--worker")} +
                      workerArguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TDeniedNamespaceRun RunWithNamespaceDenied(const QString& testFunction) {
    TDeniedNamespaceRun run;
    QTemporaryDir bin;
    QFile fake(bin.filePath(QStringLiteral("unshare")));
    if (!fake.open(QIODevice::WriteOnly)) return run;
    // The fake prints exactly DeniedNamespaceMessage, so a test can look for that text in Output.
    fake.write("#!/bin/sh\necho '" + DeniedNamespaceMessage().toUtf8() + "' >&2\nexit 1\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Putting the fake's folder first on PATH lets both findExecutable and a plain "unshare" start
    // find it.
    environment.insert(QStringLiteral("PATH"), bin.path() + u':' + environment.value(QStringLiteral("PATH")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A test function's name as the only argument makes QtTest run just that function.
    process.start(QCoreApplication::applicationFilePath(), {testFunction});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1, as does a timeout; Code also stays -1 when the fake cannot be written.
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}
