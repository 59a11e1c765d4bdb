/*
 * Derives the shell completion data from the help tables rather than from a list of its own.
 * OptionsByCall parses each command's Call string into per-call option lists. FromHelp adds the
 * commands, subcommands, global options, value-less flags and window options. ShellDefinitions
 * writes all of it out as shell code. Editing a Call in the help therefore changes completion.
 */
#include "app/cli/CompletionTable.h"

#include <QRegularExpression>

#include "app/cli/CliArguments.h"
#include "app/cli/CommandHelp.h"

namespace {

// "job add" (or "day") with the options its call names; alternatives such as
// "customer|person|project" give one key each.
QMap<QString, QStringList> OptionsByCall() {
    static const QRegularExpression word(QStringLiteral("^[a-z|]+$"));
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QMap<QString, QStringList> options;
    QMap<QString, bool> sameAsAdd;
    for (const TCommandHelp::TEntry& entry : TCommandHelp::Commands()) {
        // simplified() joins a multi-line call into one line of single spaces. Example:
        // "customer|person|project set N [те же параметры]" gives the keys "customer set", "person
        // set" and "project set". "day [ГГГГ-ММ-ДД] [--json]" has no lowercase second word, so its
        // key is "day".
        const QStringList tokens = entry.Call.simplified().split(QLatin1Char(' '));
        const QStringList commands = tokens[0].split(QLatin1Char('|'));
        const bool hasSub = tokens.size() > 1 && word.match(tokens[1]).hasMatch();
        QStringList names;
        for (auto it = option.globalMatch(entry.Call); it.hasNext();) names << it.next().captured();
        for (const QString& command : commands) {
            const QString key = hasSub ? command + QLatin1Char(' ') + tokens[1] : command;
            options[key] += names;
            if (entry.Call.contains(QStringLiteral("те же параметры"))) sameAsAdd[key] = true;
        }
    }
    // Merged in a second pass, after every "add" has been collected; "job set" gets the options of
    // "job add" appended after its own.
    for (auto it = sameAsAdd.cbegin(); it != sameAsAdd.cend(); ++it)
        options[it.key()] += options.value(it.key().section(QLatin1Char(' '), 0, 0) + QStringLiteral(" add"));
    // removeDuplicates keeps each first occurrence in its place.
    for (QStringList& names : options) names.removeDuplicates();
    return options;
}

}  // namespace

TCompletionTable TCompletionTable::FromHelp() {
    TCompletionTable table;
    table.Options = OptionsByCall();
    // Options is a QMap, so its keys come sorted, leaving Commands and each subcommand list in
    // alphabetical order.
    for (auto it = table.Options.cbegin(); it != table.Options.cend(); ++it) {
        const QString command = it.key().section(QLatin1Char(' '), 0, 0);
        if (!table.Commands.contains(command)) table.Commands << command;
        const QString sub = it.key().section(QLatin1Char(' '), 1, 1);
        if (!sub.isEmpty()) table.Subcommands[command] << sub;
    }
    for (const TCommandHelp::TEntry& entry : TCommandHelp::GlobalOptions())
        for (const QString& part : entry.Call.split(QStringLiteral(", ")))
            table.Globals << part.section(QLatin1Char(' '), 0, 0);
    for (const QString& name : TCliArguments::FlagNames()) table.Flags << QStringLiteral("--") + name;
    table.Flags.sort();
    for (const TCommandHelp::TEntry& entry : TCommandHelp::WindowOptions())
        if (entry.Call.startsWith(QStringLiteral("--"))) table.WindowOptions << entry.Call.section(QLatin1Char(' '), 0, 0);
    return table;
}

QString TCompletionTable::ShellDefinitions() const {
    QString text = QStringLiteral("_zaro_commands='%1'\n").arg(Commands.join(QLatin1Char(' ')));
    text += QStringLiteral("_zaro_global_options='%1'\n").arg(Globals.join(QLatin1Char(' ')));
    // The spaces at both ends let the script test " $word " against the list and match the first
    // and last flag as whole words.
    text += QStringLiteral("_zaro_flags=' %1 '\n").arg(Flags.join(QLatin1Char(' ')));
    text += QStringLiteral("_zaro_window_options='%1'\n").arg(WindowOptions.join(QLatin1Char(' ')));
    text += QStringLiteral("_zaro_subcommands() {\n  case $1 in\n");
    for (auto it = Subcommands.cbegin(); it != Subcommands.cend(); ++it)
        text += QStringLiteral("    %1) echo '%2' ;;\n").arg(it.key(), it.value().join(QLatin1Char(' ')));
    text += QStringLiteral("  esac\n}\n_zaro_options() {\n  case $1 in\n");
    // The keys are quoted because a key such as "job add" contains a space; subcommand keys are
    // single words.
    for (auto it = Options.cbegin(); it != Options.cend(); ++it)
        text += QStringLiteral("    '%1') echo '%2' ;;\n").arg(it.key(), it.value().join(QLatin1Char(' ')));
    text += QStringLiteral("  esac\n}\n");
    return text;
}
