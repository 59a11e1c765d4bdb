#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

#include "storage/BaseStatement.h"
#include "storage/PgSql.h"

struct pg_conn;
struct pg_result;

// One statement on a PostgreSQL connection, its values bound as parameters ($1, $2…). Integers go
// to the server as bigint and numbers as double precision; texts and NULL take the type the
// statement gives them. The whole result is read at the first step.
class TPgStatement : public TBaseStatement {
public:
    TPgStatement(pg_conn* connection, std::shared_ptr<const TPgSql> sql, const QVariantList& params);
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
    const char* Text(int column) const;

    pg_conn* FConnection;
    std::shared_ptr<const TPgSql> FSql;
    QList<unsigned int> FTypes;
    QList<QByteArray> FValues;
    QList<bool> FNull;
    mutable pg_result* FResult = nullptr;
    mutable int FRow = -1;
};
