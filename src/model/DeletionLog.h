#pragma once

#include <QString>

#include "model/ProgramKind.h"

class TdmMain;
class TDeletedRows;

// The base's own record of the last deletions, so that each can be undone, after a restart and
// from another program too. The newest kKept entries are kept, none older than kKeptDays days.
class TDeletionLog {
  public:
    static constexpr int kKept = 20;
    static constexpr int kKeptDays = 30;

    // Notes a deletion inside the transaction that deletes the rows, so both stand or fall
    // together; the program kind is the data module's. Does nothing on a base whose structure
    // predates the log.
    static void Record(TdmMain& data, const QString& description, const TDeletedRows& rows);
    // The description of the newest deletion of that kind that can still be undone, and its entry's
    // number; empty (and 0) when none.
    static QString Last(TdmMain& data, TProgramKind kind, int* entry = nullptr);
    // Removes the entries past the kept number and age.
    static void Prune(TdmMain& data);
    // Whether the open base has the log.
    static bool Exists(TdmMain& data);

    static const QString& Table();
};
