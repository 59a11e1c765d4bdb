#include "app/cli/BashCompletion.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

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
    for (auto it = sameAsAdd.cbegin(); it != sameAsAdd.cend(); ++it)
        options[it.key()] += options.value(it.key().section(QLatin1Char(' '), 0, 0) + QStringLiteral(" add"));
    for (QStringList& names : options) names.removeDuplicates();
    return options;
}

}  // namespace

QString TBashCompletion::Text() {
    const QMap<QString, QStringList> options = OptionsByCall();
    QStringList commands;
    QMap<QString, QStringList> subcommands;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QString command = it.key().section(QLatin1Char(' '), 0, 0);
        if (!commands.contains(command)) commands << command;
        const QString sub = it.key().section(QLatin1Char(' '), 1, 1);
        if (!sub.isEmpty()) subcommands[command] << sub;
    }
    QStringList globals;
    for (const TCommandHelp::TEntry& entry : TCommandHelp::GlobalOptions())
        for (const QString& part : entry.Call.split(QStringLiteral(", ")))
            globals << part.section(QLatin1Char(' '), 0, 0);
    QStringList flags;
    for (const QString& name : TCliArguments::FlagNames()) flags << QStringLiteral("--") + name;
    flags.sort();

    QString script = QStringLiteral("# bash completion for zaro and zaro-gui\n");
    script += QStringLiteral("_zaro_commands='%1'\n").arg(commands.join(QLatin1Char(' ')));
    script += QStringLiteral("_zaro_global_options='%1'\n").arg(globals.join(QLatin1Char(' ')));
    script += QStringLiteral("_zaro_flags=' %1 '\n").arg(flags.join(QLatin1Char(' ')));
    script += QStringLiteral("_zaro_subcommands() {\n  case $1 in\n");
    for (auto it = subcommands.cbegin(); it != subcommands.cend(); ++it)
        script += QStringLiteral("    %1) echo '%2' ;;\n").arg(it.key(), it.value().join(QLatin1Char(' ')));
    script += QStringLiteral("  esac\n}\n_zaro_options() {\n  case $1 in\n");
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        script += QStringLiteral("    '%1') echo '%2' ;;\n").arg(it.key(), it.value().join(QLatin1Char(' ')));
    script += QStringLiteral("  esac\n}\n");
    script += QStringLiteral(R"bash(_zaro() {
  local cur prev words cword
  _init_completion || return
  case $prev in
    --base) _filedir zaro; return ;;
    --home) _filedir -d; return ;;
    --xlsx) _filedir xlsx; return ;;
  esac
  # The words so far that are not options or their values: the command and its subcommand.
  local -a said=()
  local i word
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [[ $word == --* ]]; then
      [[ $word != *=* && $_zaro_flags != *" $word "* ]] && ((i++))
      continue
    fi
    said+=("$word")
  done
  if [[ $cur == -* ]]; then
    local key=${said[0]}
    [[ -n ${said[1]} && -n $(_zaro_subcommands "${said[0]}") ]] && key="${said[0]} ${said[1]}"
    if [[ ${#said[@]} -eq 0 ]]; then
      COMPREPLY=($(compgen -W "$_zaro_global_options --no-splash --clock" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$_zaro_global_options $(_zaro_options "$key")" -- "$cur"))
    fi
    return
  fi
  case ${#said[@]} in
    0)
      COMPREPLY=($(compgen -W "$_zaro_commands" -- "$cur"))
      _filedir zaro
      ;;
    1)
      local subs
      subs=$(_zaro_subcommands "${said[0]}")
      [[ -n $subs ]] && COMPREPLY=($(compgen -W "$subs" -- "$cur"))
      ;;
    *)
      case "${said[0]} ${said[1]}" in
        'base import') _filedir mdb ;;
        'base backup' | 'base restore' | 'base copy') _filedir zaro ;;
        'export ics') _filedir ics ;;
      esac
      ;;
  esac
}
complete -F _zaro zaro
)bash");
    return script;
}
