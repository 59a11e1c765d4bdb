#pragma once

#include <QSet>

#include <memory>

#include "storage/MyQuery.h"
#include "storage/BaseStatement.h"

class TdmMain;
class TJob;

// Writes the stored columns of a job into an edited or appended row of a Job query.
void WriteJob(TMyQuery& row, const TJob& job);

// Inserts job rows through one prepared statement, for saving many series copies in a row.
// The zero and NULL rules are those of every other job row. Lives only while copies are made.
class TJobWriter {
public:
    explicit TJobWriter(TdmMain& data);
    ~TJobWriter();
    // The new row's id.
    int Insert(const TJob& job);

    // What the copies touched, looked at once when all of them are in: checking a task or
    // reloading the due reminders after every copy would make a long series quadratic.
    QSet<int> Tasks;
    bool RemindersChanged = false;

private:
    TMyQuery FValues;
    TdmMain& FData;
    std::unique_ptr<TBaseStatement> FInsert;
    // The job whose values are bound: copies of a series differ only in their date.
    std::unique_ptr<TJob> FBound;
};
