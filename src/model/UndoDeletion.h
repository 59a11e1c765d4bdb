#pragma once

#include <QString>

#include "model/ProgramKind.h"

class TdmMain;

// Brings back the rows of the newest deletion made by one kind of program, as they were: their
// ids, their links, the reminders and the series rule. All of it comes back in one transaction, or
// nothing does when a row would clash with a change made since. Roll-ups are recomputed and every
// open window is told.
class TUndoDeletion {
  public:
    struct TResult {
        bool Done = false;
        // What came back, as the deletion described it.
        QString Description;
        // Why nothing came back.
        QString Error;
    };

    static TResult Run(TdmMain& data, TProgramKind kind);
};
