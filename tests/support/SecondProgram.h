#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class TTestHome;

// Tests that write from two programs at once run their own program again as the second one:
// `<test> --worker ARGUMENTS`, whose main hands ARGUMENTS to the test's worker.

// Starts the second program; a program that does not start ends the test run.
std::unique_ptr<QProcess> StartWorker(const QStringList& arguments);
// True when the second program ended normally with status 0 (within a minute).
bool Finished(QProcess& process);
// The second program's failure: what failed and the errors it was told, on standard error; status 1.
int WorkerFailed(const TTestHome& home, const QString& what);
// The base of the test's program folder that both programs open: its file, or its server database.
QString BasePath(TTestHome& home);
