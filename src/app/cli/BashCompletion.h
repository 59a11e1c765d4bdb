#pragma once

#include <QString>

// The bash completion of `zaro`: its commands, their words and options, written from the same table
// as `zaro --help`; base files after --base, folders after --home.
class TBashCompletion {
public:
    static QString Text();
};
