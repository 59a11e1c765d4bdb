#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <memory>

#include "storage/BaseStatement.h"

class TFormBaseData;

// A forward-only statement on the open base: one row at a time, nothing cached by the program,
// so a listing of any length reads in constant memory on a file base.
class TCliRows {
public:
    // Prepares and binds (doubles, integers and texts); throws EDatabaseError when the engine refuses.
    TCliRows(TFormBaseData& data, const QString& sql, const QVariantList& params);

    // Steps to the next row; false after the last one.
    bool Next() { return FStatement->Step(); }
    // NULL reads as 0 or an empty text, as everywhere in the program.
    int Integer(int column) const { return static_cast<int>(FStatement->Int64(column)); }
    double Float(int column) const { return FStatement->Double(column); }
    QString Text(int column) const;
    // The text's UTF-8 bytes as stored, valid until the next step.
    QByteArrayView Utf8(int column) const { return FStatement->Utf8(column); }

private:
    std::unique_ptr<TBaseStatement> FStatement;
};
