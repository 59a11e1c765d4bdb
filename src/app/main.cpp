#include <QApplication>
#include <QTextStream>

#include "app/cli/CommandLine.h"
#include "app/widgets/ChangeEvent.h"
#include "app/widgets/DialogPrompt.h"
#include "app/widgets/FormMain.h"
#include "model/DmMain.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("ZARO"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZARO"));

    if (TCommandLine::IsCommand(arguments)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return TCommandLine(out, err).Run(arguments);
    }

    QApplication app(argc, argv);
    TCliArguments options;
    QTextStream err(stderr);
    if (!options.Parse(arguments) || !TCommandLine::ApplyHome(options)) {
        err << TCommandLine::Usage();
        return 2;
    }
    TDialogPrompt prompt;
    TChangeEvent::Install();
    TdmMain data;
    data.SetPrompt(&prompt);
    if (options.Has(QStringLiteral("base"))) data.Settings().SetDatabase(options.Value(QStringLiteral("base")));
    TFormMain window(data);
    window.show();
    window.OpenBase(false);
    return app.exec();
}
