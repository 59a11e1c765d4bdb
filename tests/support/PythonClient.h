#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

// Files read back as real clients read them, through Debian's python3: its csv module, and
// openpyxl for workbooks (both installed by scripts/deps.sh). On failure the result is empty and
// Error says why.
struct TPythonClient {
    // The records of CSV bytes (a leading byte order mark allowed), as csv.reader with the given
    // delimiter and newline='' gives them: a list of lists of texts.
    QJsonArray CsvRows(const QByteArray& csv, char delimiter);
    // The first sheet's rows as openpyxl gives them: per cell an object with "value" (text,
    // number, or null), "type" (openpyxl's data_type: "s" text, "n" number, "f" formula...),
    // "format" (the number format) and "bold".
    QJsonArray SheetRows(const QString& path);

    QString Error;

private:
    QJsonArray Run(const QString& script, const QByteArray& input, const QStringList& arguments);
};
