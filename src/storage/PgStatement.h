#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <memory>

#include "storage/BaseStatement.h"
#include "storage/PgQueries.h"
#include "storage/PgSql.h"

// One statement on a QPSQL connection, its values bound as parameters ($1, $2…). Integers go to
// the server as bigint and numbers as double precision; texts and NULL take the type the statement
// gives them. The whole result is read at the first step.
class TPgStatement : public TBaseStatement {
  public:
    TPgStatement(std::shared_ptr<TPgQueries> queries, std::shared_ptr<const TPgSql> sql,
                 const QVariantList& params);
    ~TPgStatement() override;
    TPgStatement(const TPgStatement&) = delete;
    TPgStatement& operator=(const TPgStatement&) = delete;

    QStringList ColumnNames() const override;
    bool Step() override;
    QVariant ColumnValue(int column) const override;
    qint64 Int64(int column) const override;
    double Double(int column) const override;
    QByteArrayView Utf8(int column) const override;
    int Run() override;
    void Bind(int index, const QVariant& value) override;

  private:
    void Execute() const;
    // The statement's text with the type of every integer and number bound to it.
    QString TypedText() const;
    void Release() const;

    std::shared_ptr<TPgQueries> FQueries;
    std::shared_ptr<const TPgSql> FSql;
    QVariantList FValues;
    mutable std::unique_ptr<QSqlQuery> FQuery;
    mutable QString FQueryText;
    mutable QList<int> FTypes;
    mutable bool FExecuted = false;
    mutable bool FOnRow = false;
    mutable QList<QByteArray> FUtf8;
};
