#pragma once

#include <QString>

// The zsh completion of `zaro` and `zaro-gui` (a #compdef function file), written from the same
// table as `zaro --help` and the bash completion: commands, their words and options, base files
// after --base, folders after --home.
class TZshCompletion {
public:
    static QString Text();
};
