/*
 * Entry point of the command program. Arguments that TCommandLine accepts as a command run here,
 * with a core application and text streams on standard output and error. Anything else replaces
 * this process with the window program found beside the executable, so commands never load
 * widgets.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QTextStream>

#include "app/GraphicalSession.h"
#include "app/cli/CommandLine.h"

namespace {

// The window program lives beside this one; commands never load the widget libraries.
std::string WindowProgramPath(const char* argv0) {
    char buffer[PATH_MAX];
    // readlink does not add a terminating zero, so the length it returns is used and one byte is
    // kept spare. On failure, argv[0] is used instead.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    const std::string self = length > 0 ? std::string(buffer, size_t(length)) : std::string(argv0);
    const size_t slash = self.rfind('/');
    // Example: /usr/bin/zaro gives /usr/bin/zaro-gui, and a bare name with no slash gives
    // ./zaro-gui.
    return (slash == std::string::npos ? std::string("./") : self.substr(0, slash + 1)) + "zaro-gui";
}

int StartWindow(char* argv[]) {
    if (!HasGraphicalSession()) {
        std::fputs(NoGraphicalSessionMessage().toLocal8Bit().constData(), stderr);
        return 1;
    }
    const std::string program = WindowProgramPath(argv[0]);
    // The window program receives its own path as argv[0]. The string stays alive across execv
    // because it is a local of this function.
    argv[0] = const_cast<char*>(program.c_str());
    execv(program.c_str(), argv);
    // execv returns only on failure, so errno is saved at once, before fprintf can change it.
    const int error = errno;
    if (error == ENOENT)
        std::fprintf(stderr, "Окно программы не запускается: нет файла %s.\n", program.c_str());
    else
        std::fprintf(stderr, "Окно программы не запускается: %s: %s.\n", program.c_str(), std::strerror(error));
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!TCommandLine::IsCommand(arguments)) return StartWindow(argv);

    QCoreApplication::setApplicationName(QStringLiteral("ZARO"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZARO"));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return TCommandLine(out, err).Run(arguments);
}
