#pragma once

#include <QString>
#include <QStringList>

class TdmMain;

// Every row of the tables, each value with its type, in key order: two snapshots are equal only
// when the rows are the same down to their ids and stored types.
QString TableSnapshot(TdmMain& data,
                      const QStringList& tables = {"Job", "Periodicity", "Reminder", "Task",
                                                   "Customer", "Person", "Project", "Events"});
