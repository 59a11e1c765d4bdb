/*
 * Builds the bash completion script: the definitions made from the help table come first, then the
 * _zaro function, which reads the _zaro_* variables and calls the _zaro_* functions they supply.
 */
#include "app/cli/BashCompletion.h"

#include "app/cli/CompletionTable.h"

QString TBashCompletion::Text() {
    QString script = QStringLiteral("# bash completion for zaro and zaro-gui\n") + TCompletionTable::FromHelp().ShellDefinitions();
    // An option without "=" that is not listed in $_zaro_flags also skips the next word as its
    // value, so "zaro --base x.zaro base backup" leaves the words base and backup. A word starting
    // with "-" is completed from the options of the command, or of the command and subcommand when
    // it has subcommands.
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
      COMPREPLY=($(compgen -W "$_zaro_global_options $_zaro_window_options" -- "$cur"))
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
complete -F _zaro zaro zaro-gui
)bash");
    return script;
}
