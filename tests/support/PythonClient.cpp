/*
 * Reads files back the way outside programs would, by running a short Python script in a child
 * process and parsing the JSON it prints. CsvRows and SheetRows only supply a script, its standard
 * input and its arguments. Run starts the interpreter with -c, feeds the input, waits for it, and
 * parses its output as a JSON array. Every failure ends in an empty array with the reason left in
 * Error, so callers check Error as well as the rows.
 */
#include "support/PythonClient.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Debian's own interpreter, which holds the packages deps.sh installs, before any other on PATH.
QString Python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

}  // namespace

QJsonArray TPythonClient::Run(const QString& script, const QByteArray& input, const QStringList& arguments) {
    QProcess python;
    // The script follows -c directly, so the extra arguments arrive in Python as sys.argv[1]
    // onward; CsvRows passes its delimiter and SheetRows its path this way.
    python.start(Python(), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForStarted(30000)) {
        Error = QStringLiteral("python3 does not start: ") + python.errorString();
        return {};
    }
    python.write(input);
    // Closing the write channel gives the script end of file; a script that reads all of stdin
    // would otherwise wait until the 60 second limit below.
    python.closeWriteChannel();
    // A timeout and a non-zero exit are handled alike: standard error, such as a Python traceback,
    // becomes the reason.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        Error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &parse);
    // On a parse error document is null, so the array returned is empty while Error holds the
    // parser's message.
    if (parse.error != QJsonParseError::NoError) Error = parse.errorString();
    return document.array();
}

QJsonArray TPythonClient::CsvRows(const QByteArray& csv, char delimiter) {
    return Run(QStringLiteral("import csv, io, json, sys\n"
                              "text = sys.stdin.buffer.read().decode('utf-8-sig')\n"
                              "rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=sys.argv[1]))\n"
                              "print(json.dumps(rows))\n"),
               csv, {QString(QLatin1Char(delimiter))});
}

QJsonArray TPythonClient::SheetRows(const QString& path) {
    return Run(QStringLiteral("import json, sys, openpyxl\n"
                              "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                              "def cell(c):\n"
                              "    v = c.value\n"
                              "    if not isinstance(v, (str, int, float, type(None))): v = str(v)\n"
                              "    return {'value': v, 'type': c.data_type, 'format': c.number_format,\n"
                              "            'bold': bool(c.font and c.font.b)}\n"
                              "print(json.dumps([[cell(c) for c in row] for row in sheet.iter_rows()]))\n"),
               QByteArray(), {path});
}
