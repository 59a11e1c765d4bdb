#pragma once

#include <QString>
#include <QStringList>

class TTestHome;

// What a command of the command line printed and returned, run inside the test's process on the
// home's program folder.
struct TCliResult {
    int Code;
    QString Out;
    QString Err;
};

TCliResult RunCommandLine(const TTestHome& home, const QStringList& arguments);
