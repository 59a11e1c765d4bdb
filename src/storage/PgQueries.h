#pragma once

#include <QSqlQuery>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

// The prepared statements of one QPSQL connection, kept by their text for the next statement of
// the same text: preparing costs a trip to the server, and the server frees them only when the
// session ends, never in the middle of a failed transaction.
class TPgQueries {
  public:
    explicit TPgQueries(QString connectionName) : FConnectionName(std::move(connectionName)) {}

    const QString& ConnectionName() const { return FConnectionName; }
    bool IsOpen() const { return FOpen; }
    // A query prepared with text, taken from the kept ones or newly made (unprepared: prepare() not
    // yet called when prepared is false).
    std::unique_ptr<QSqlQuery> Take(const QString& text, bool& prepared);
    // Gives a query back for the next statement of its text.
    void Give(const QString& text, std::unique_ptr<QSqlQuery> query);
    // Drops the kept queries once the connection is gone; queries given back later are dropped.
    void Close();

  private:
    QString FConnectionName;
    bool FOpen = true;
    std::unordered_map<QString, std::vector<std::unique_ptr<QSqlQuery>>> FIdle;
};
