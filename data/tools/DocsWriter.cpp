// Build step: writes the manual page and the bash and zsh completions from the table `zaro --help` prints.
//
//   zaro-docs MANPAGE BASH-COMPLETION ZSH-COMPLETION
#include <cstdio>

#include <QFile>

#include "app/cli/BashCompletion.h"
#include "app/cli/ManPage.h"
#include "app/cli/ZshCompletion.h"

namespace {
bool Write(const char* path, const QString& text) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}
}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "zaro-docs MANPAGE BASH-COMPLETION ZSH-COMPLETION\n");
        return 2;
    }
    if (!Write(argv[1], TManPage::Text()) || !Write(argv[2], TBashCompletion::Text()) ||
        !Write(argv[3], TZshCompletion::Text())) {
        std::fprintf(stderr, "zaro-docs: cannot write the files\n");
        return 1;
    }
    return 0;
}
