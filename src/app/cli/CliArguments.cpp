/*
 * Splits a command line into plain words, "--name value" or "--name=value" options, and flags
 * drawn from a fixed set, then lists the options a command did not expect.
 */
#include "app/cli/CliArguments.h"

namespace {
// Options that stand alone; every other option takes the next argument as its value.
const QSet<QString> kFlags{"json", "csv", "demo", "leaves", "yes", "no", "approx", "firm", "series",
                           "no-splash", "minimized", "open", "help", "no-remind", "clear-start", "clear-repeat",
                           "overdue", "must-start", "without-jobs", "by-attention", "due", "version"};
}  // namespace

// Taken from a QSet, so the names come in no fixed order.
QStringList TCliArguments::FlagNames() { return QStringList(kFlags.cbegin(), kFlags.cend()); }

bool TCliArguments::Parse(const QStringList& arguments) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only "--" marks an option; "-x" or "-" stays a word.
        if (!argument.startsWith(QLatin1String("--"))) {
            FWords << argument;
            continue;
        }
        QString name = argument.mid(2);
        const int equals = name.indexOf(QLatin1Char('='));
        // "--name=value" is always an option, even for a flag name such as "--json=1", and the
        // value may be empty. "--=x" has its "=" at 0 and is taken as the name "=x".
        if (equals > 0) {
            FOptions.insert(name.left(equals), name.mid(equals + 1));
        } else if (kFlags.contains(name)) {
            FFlags.insert(name);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
            FOptions.insert(name, arguments[++i]);
        } else {
            Error = QStringLiteral("у параметра --%1 нет значения").arg(name);
            return false;
        }
    }
    return true;
}

QStringList TCliArguments::Unknown(const QStringList& allowed) const {
    QStringList unknown;
    for (auto it = FOptions.cbegin(); it != FOptions.cend(); ++it)
        if (!allowed.contains(it.key())) unknown << QStringLiteral("--") + it.key();
    for (const QString& flag : FFlags)
        if (!allowed.contains(flag)) unknown << QStringLiteral("--") + flag;
    // Sorted so that the usage error lists them in a stable order.
    unknown.sort();
    return unknown;
}
