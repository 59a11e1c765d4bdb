#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TFormBaseData;

// The rows one deletion removed, table by table, each row as its columns and values; kept as JSON
// text in the base so that the deletion can be undone later, from another program too.
class TDeletedRows {
  public:
    // Reads the rows of a table that match the condition (program text; values in params), as they
    // are stored before the delete.
    void Capture(TFormBaseData& data, const QString& table, const QString& condition,
                 const QVariantList& params);
    // A job series: its rule, every job of it and their reminders.
    void CaptureSeries(TFormBaseData& data, int periodicityId);
    // One job with its reminder.
    void CaptureJob(TFormBaseData& data, int jobId);

    bool IsEmpty() const;
    QJsonArray Rows(const QString& table) const { return FTables.value(table).toArray(); }
    // The tables that hold rows, in the order in which they must come back.
    QStringList Tables() const;

    QByteArray ToJson() const;
    // False when the text is not what ToJson writes.
    bool FromJson(const QByteArray& json);

    // A column's value in a captured row, its name compared without regard to case; invalid when
    // missing.
    static QVariant Value(const QJsonObject& row, const QString& column);

    // Every table a deletion may take rows from, parents before the rows that point to them.
    static const QStringList& RestoreOrder();

  private:
    QJsonObject FTables;
};
