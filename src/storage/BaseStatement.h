#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One statement of the open base, whatever its engine: prepared and bound when made, then read row
// by row, read whole, or run to its end (again and again with other values bound).
class TBaseStatement {
public:
    virtual ~TBaseStatement() = default;

    virtual QStringList ColumnNames() const = 0;
    // Steps to the next row (the first step runs the statement); false after the last one.
    virtual bool Step() = 0;
    // Values of the current row: integers as qlonglong, numbers as double, texts as QString,
    // NULL as an invalid value.
    virtual QVariant ColumnValue(int column) const = 0;
    // The same read without a QVariant, for long listings; NULL reads as 0 or an empty text.
    virtual qint64 Int64(int column) const = 0;
    virtual double Double(int column) const = 0;
    // The text's UTF-8 bytes, valid until the next step.
    virtual QByteArrayView Utf8(int column) const = 0;
    // Runs the statement to its end and makes it ready to run again; returns the rows it changed.
    virtual int Run() = 0;
    // Replaces the value bound to the index-th '?' (from 0) for the next run.
    virtual void Bind(int index, const QVariant& value) = 0;

    // How a value bound to a '?' goes to the engine.
    enum class TBoundKind { Null, Integer, Real, Bytes, Text };
    static TBoundKind BoundKind(const QVariant& value);

    // Appends every row's values to rows; returns the number of rows read.
    int ReadAll(QList<QVariant>& rows);
    // The first column of the first row, or an invalid value when there is no row.
    QVariant FirstValue();
};
