#include <cstdio>

#include <QGuiApplication>

#include "app/GraphicalSession.h"
#include "app/cli/CommandLine.h"
#include "app/widgets/WindowMain.h"
#include "storage/DesktopId.h"

// The window program, started by `zaro` when no command is given.
int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Answered before any display is looked for, as `zaro` answers them.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--version") || argument == QLatin1String("--help")) {
            const QString text = argument == QLatin1String("--version") ? TCommandLine::VersionText() : TCommandLine::Usage();
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return 0;
        }
    }
    if (!HasGraphicalSession()) {
        std::fputs(NoGraphicalSessionMessage().toLocal8Bit().constData(), stderr);
        return 1;
    }
    QCoreApplication::setApplicationName(QStringLiteral("ZARO"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZARO"));
    // The desktop matches the window to the menu entry by this name (and by the window class, which
    // is the application name).
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    return RunWindow(argc, argv, arguments);
}
