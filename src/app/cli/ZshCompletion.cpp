/*
 * Builds the zsh completion script for zaro and zaro-gui from the shell definitions made from the
 * help tables and a fixed _zaro function. After --base, --home or --xlsx the function offers file
 * or folder names. For a word starting with '-' it offers options. Otherwise it offers commands,
 * subcommands or files, by how many command words are already on the line.
 */
#include "app/cli/ZshCompletion.h"

#include "app/cli/CompletionTable.h"

QString TZshCompletion::Text() {
    QString script = QStringLiteral("#compdef zaro zaro-gui\n# zsh completion for zaro and zaro-gui\n") +
                     TCompletionTable::FromHelp().ShellDefinitions();
    // An option outside _zaro_flags and without '=' takes the next word as its value, and the loop
    // skips that word so it is not counted as a command word.
    script += QStringLiteral(R"zsh(_zaro() {
  local cur=${words[CURRENT]} prev=${words[CURRENT-1]}
  case $prev in
    --base) _files -g '*.zaro(-.)'; return ;;
    --home) _files -/; return ;;
    --xlsx) _files -g '*.xlsx(-.)'; return ;;
  esac
  # The words so far that are not options or their values: the command and its subcommand.
  local -a said
  local i word
  for ((i = 2; i < CURRENT; i++)); do
    word=${words[i]}
    if [[ $word == --* ]]; then
      [[ $word != *=* && $_zaro_flags != *" $word "* ]] && ((i++))
      continue
    fi
    said+=("$word")
  done
  if [[ $cur == -* ]]; then
    local key=${said[1]}
    [[ -n ${said[2]} && -n $(_zaro_subcommands "${said[1]}") ]] && key="${said[1]} ${said[2]}"
    if (( ${#said} == 0 )); then
      compadd -- ${=_zaro_global_options} ${=_zaro_window_options}
    else
      compadd -- ${=_zaro_global_options} ${=$(_zaro_options "$key")}
    fi
    return
  fi
  case ${#said} in
    0)
      compadd -- ${=_zaro_commands}
      _files -g '*.zaro(-.)'
      ;;
    1)
      local subs=$(_zaro_subcommands "${said[1]}")
      [[ -n $subs ]] && compadd -- ${=subs}
      ;;
    *)
      case "${said[1]} ${said[2]}" in
        'base import') _files -g '*.mdb(-.)' ;;
        'base backup' | 'base restore' | 'base copy') _files -g '*.zaro(-.)' ;;
        'export ics') _files -g '*.ics(-.)' ;;
      esac
      ;;
  esac
}
_zaro "$@"
)zsh");
    return script;
}
