#pragma once

#include <QJsonObject>
#include <QString>

class TdmMain;

// One deleted row on its way back into the base, inside the undo's transaction. A clash with a
// change made since the deletion is thrown as an error that says why the undo is refused.
class TRestoredRow {
  public:
    // Puts the row back under its own id.
    static void Insert(TdmMain& data, const QString& table, const QJsonObject& row);
    // Once every row is back: each link must lead to a row that exists, one that came back with
    // them or that was there all along, and jobs stay on tasks without subtasks.
    static void CheckLinks(TdmMain& data, const QString& table, const QJsonObject& row);
    // The message of a refused undo, with its reason.
    static QString Refused(const QString& reason);
};
