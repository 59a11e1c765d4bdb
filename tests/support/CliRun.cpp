/*
 * Runs TCommandLine inside the test's process with "--home" set to the test home, collecting both
 * output streams into strings.
 */
#include "support/CliRun.h"

#include <QTextStream>

#include "app/cli/CommandLine.h"
#include "support/TestHome.h"

TCliResult RunCommandLine(const TTestHome& home, const QStringList& arguments) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = TCommandLine(outStream, errStream).Run(QStringList{"--home", home.Path()} + arguments);
    return {code, out, err};
}
