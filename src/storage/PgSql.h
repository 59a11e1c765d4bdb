#pragma once

#include <QHash>
#include <QString>

// A statement of the program's SQL put into PostgreSQL's dialect: '?' marks numbered ($1, $2…), the
// Russian order, zero-padded numbers, the position of a text in a text and the whole part of a
// number said the server's way. Spelling gives each lower-case name of the statement and of the
// base's structure its spelling, for the names of result columns.
struct TPgSql {
    QString Text;
    int ParameterCount = 0;
    QHash<QString, QString> Spelling;

    static TPgSql Translate(const QString& sql);
};
