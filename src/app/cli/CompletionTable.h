#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What a shell completion offers, read from the same table as `zaro --help`: the commands, their
// subcommands, the options of each call ("job add", or "day" alone), the global options, and the
// options that take no value, and the options of the window alone.
struct TCompletionTable {
    QStringList Commands;
    QMap<QString, QStringList> Subcommands;
    QMap<QString, QStringList> Options;
    QStringList Globals;
    QStringList Flags;
    QStringList WindowOptions;

    static TCompletionTable FromHelp();
    // The table as shell variables and the functions _zaro_subcommands and _zaro_options, in the
    // syntax bash and zsh share.
    QString ShellDefinitions() const;
};
