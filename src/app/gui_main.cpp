/*
 * Entry point of the window program. It refuses to start without a graphical session. Otherwise it
 * passes the arguments, decoded from the local 8-bit encoding, to RunWindow under the ZARO
 * application and organisation names.
 */
#include <QCoreApplication>
#include <cstdio>

#include "app/GraphicalSession.h"
#include "app/widgets/WindowMain.h"

// The window program, started by `zaro` when no command is given.
int main(int argc, char* argv[]) {
    if (!HasGraphicalSession()) {
        std::fputs(NoGraphicalSessionMessage().toLocal8Bit().constData(), stderr);
        return 1;
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("ZARO"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZARO"));
    return RunWindow(argc, argv, arguments);
}
