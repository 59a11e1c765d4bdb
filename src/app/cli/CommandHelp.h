#pragma once

#include <QList>
#include <QString>

// The command line's help in one table, from which both `zaro --help` and the manual page are
// written, so that the two always say the same.
class TCommandHelp {
public:
    // How something is called (lines after the first carry their own indentation) and what it does
    // (one or more lines).
    struct TEntry {
        QString Call;
        QString Text;
    };

    static QString Synopsis();
    static const QList<TEntry>& GlobalOptions();
    static const QList<TEntry>& Commands();
    // Lines that follow the commands: what applies to several of them.
    static const QList<QString>& Notes();
    static QString WindowSynopsis();
    static const QList<TEntry>& WindowOptions();
    static const QList<TEntry>& ExitCodes();
    // The whole text of `--help`.
    static QString Text();
};
