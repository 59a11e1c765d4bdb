#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One column of a table in the old-base reader's stream.
struct TMdbColumn {
    QString Name;
    QString Type;  // bool, byte, int, long, money, float, double, datetime, text, memo, numeric,
                   // guid, binary, ole, other
};

// What the stream carries, table by table. A false return stops the parse.
class TMdbStreamHandler {
public:
    virtual ~TMdbStreamHandler() = default;
    virtual bool BeginTable(const QString& name, const QList<TMdbColumn>& columns) = 0;
    // Values in column order: an invalid QVariant for NULL, qlonglong for bool and whole-number
    // types, double for the others of number and date type, QString for texts.
    virtual bool Row(const QVariantList& values) = 0;
    virtual bool EndTable(qint64 rows) = 0;
};

// Reads the reader program's text stream as it arrives, strictly: any line that does not fit the
// format (unknown kind, wrong value count, a number that is not one, a count that does not match,
// text after the end mark, a line too long) ends the parse with a failure.
class TMdbStreamParser {
public:
    explicit TMdbStreamParser(TMdbStreamHandler& handler) : FHandler(handler) {}

    // Feeds the next bytes; false once the stream is known to be bad or the handler stopped.
    bool Feed(const QByteArray& bytes);
    // True when the stream ended with its end mark and nothing after it.
    bool Finish();
    bool Failed() const { return FFailed; }
    // The failure came from the handler refusing what it was given, not from the stream.
    bool HandlerStopped() const { return FHandlerStopped; }
    // What went wrong, for diagnostics; the user sees only that the file is damaged.
    const QString& Problem() const { return FProblem; }
    QString EngineVersion() const { return FEngine; }

    static constexpr qint64 kMaxLine = 64 * 1024 * 1024;

private:
    enum class TState { Start, Header, BetweenTables, Columns, Rows, Done };

    bool ParseLine(const QByteArray& line);
    bool Fail(const QString& problem);
    bool DecodeField(const QByteArray& raw, QString& text, bool& isNull);
    bool ConvertValue(const QString& text, const QString& type, QVariant& value);
    bool StartRows();

    TMdbStreamHandler& FHandler;
    QByteArray FBuffer;
    TState FState = TState::Start;
    bool FFailed = false;
    bool FHandlerStopped = false;
    QString FProblem;
    QString FEngine;
    QString FTable;
    QList<TMdbColumn> FColumns;
    qint64 FRows = 0;
    qint64 FTables = 0;
};
