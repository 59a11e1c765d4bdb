/*
 * Implements "base copy FROM TO". Each word becomes an address: a server address is kept and a
 * file name is made absolute. TBaseCopy::Run copies between them and reports progress through a
 * callback that redraws a bar on standard error. On success the number of copied records and the
 * destination address are printed. The bar lives in its own block, so its destructor ends the
 * bar's line before any result or error is written.
 */
#include <unistd.h>

#include <QDir>
#include <cstdio>

#include "app/cli/CommandLine.h"
#include "storage/BaseCopy.h"
#include "storage/PgConnection.h"

namespace {

// A relative file name means one in the current directory; a server address stays as it is.
QString Address(const QString& word) {
    return TPgConnection::IsServerAddress(word) ? word.trimmed() : QDir::current().absoluteFilePath(word);
}

// A bar on the terminal, redrawn in place; nothing when standard error is not a terminal.
class TTerminalBar {
public:
    // Decided once at construction; isatty returns 1 only for a terminal.
    TTerminalBar() : FShown(::isatty(STDERR_FILENO) == 1) {}
    // The closing line break is written only if something was drawn, so redirected output gets
    // nothing.
    ~TTerminalBar() {
        if (FDrawn) std::fputs("\n", stderr);
    }
    void Show(qint64 done, qint64 total) {
        if (!FShown) return;
        const int width = 40;
        // Example: 250 of 1000 done gives 10 of 40 filled cells and 25 percent; a zero total is
        // drawn as complete.
        const int filled = total > 0 ? int(done * width / total) : width;
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        // The bar is redrawn only when the whole percent changes, not on every callback.
        if (percent == FPercent) return;
        FPercent = percent;
        const QByteArray bar = QByteArray(filled, '#') + QByteArray(width - filled, '.');
        // "\r" returns to the start of the line, so each drawing overwrites the last.
        std::fprintf(stderr, "\rКопирование [%s] %3d%%", bar.constData(), percent);
        std::fflush(stderr);
        FDrawn = true;
    }

private:
    bool FShown;
    bool FDrawn = false;
    int FPercent = -1;
};

}  // namespace

int TCommandLine::RunBaseCopy() {
    // The words are "base copy FROM TO", so there must be exactly four and neither address may be
    // empty.
    if (FArgs.Words().size() != 4 || FArgs.Word(2).isEmpty() || FArgs.Word(3).isEmpty())
        return Usage(QStringLiteral("base copy ОТКУДА КУДА"));
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    const QString from = Address(FArgs.Word(2));
    const QString to = Address(FArgs.Word(3));
    QString error;
    qint64 copied = 0;
    bool done;
    {
        // The end of this block destroys the bar and finishes its line before the outcome is
        // printed.
        TTerminalBar bar;
        done = TBaseCopy::Run(from, to, error, copied, [&bar](qint64 position, qint64 total) { bar.Show(position, total); });
    }
    if (!done) return Fail(QStringLiteral("База не скопирована: ") + error);
    FOut << QStringLiteral("Скопировано записей: %1 в %2\n").arg(copied).arg(TPgConnection::DisplayAddress(to));
    return 0;
}
