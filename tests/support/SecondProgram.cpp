/*
 * Starts this same test program again as a second process in worker mode, judges how it ended, and
 * reports a worker's failure on standard error.
 */
#include "support/SecondProgram.h"

#include <QCoreApplication>
#include <QTextStream>

#include "support/TestHome.h"

std::unique_ptr<QProcess> StartWorker(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    // The worker's standard error, including the lines WorkerFailed writes, shows in the test's
    // own output.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--worker")} + arguments);
    // qFatal aborts the whole run, not just the current test.
    if (!process->waitForStarted()) qFatal("the second program did not start");
    return process;
}

bool Finished(QProcess& process) {
    // A crash, or a run longer than 60 seconds, counts as failure whatever the exit code reads.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int WorkerFailed(const TTestHome& home, const QString& what) {
    QTextStream(stderr) << what << ' ' << home.Prompt.Errors.join(QLatin1Char(' ')) << '\n';
    return 1;
}

QString BasePath(TTestHome& home) { return home.BaseAddress(); }
