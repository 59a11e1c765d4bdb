#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TFormBaseData;

// A fully fetched, updatable result set. Rows are read once on Open; Edit/Append/Post write the
// current row back to the first table named after FROM (or the one given by SetUpdateTable),
// and after posting a new row its autonumber key is readable from the key field.
class TMyQuery {
public:
    enum class TState { Inactive, Browse, Edit, Insert };

    explicit TMyQuery(TFormBaseData& owner);

    void SetSQL(const QString& sql);
    const QString& SQL() const { return FSQL; }
    void SetParams(const QVariantList& params) { FParams = params; }
    void SetUpdateTable(const QString& table) { FUpdateTable = table; }

    void Open();
    void Close();
    bool Active() const { return FState != TState::Inactive; }
    TState State() const { return FState; }

    int RecordCount() const { return FRowCount; }
    bool IsEmpty() const { return FRowCount == 0; }
    bool Eof() const { return FRecNo >= FRowCount; }
    void First() { MoveTo(0); }
    void Next() { MoveTo(FRecNo + 1); }
    void Last() { MoveTo(FRowCount - 1); }
    void MoveTo(int recNo);
    int RecNo() const { return FRecNo; }

    int FieldCount() const { return static_cast<int>(FFieldNames.size()); }
    const QString& FieldName(int index) const { return FFieldNames[index]; }
    // -1 when the result has no such column; names are compared without regard to case.
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

    const QVariant& Value(int field) const;
    // Every stored row, FieldCount() values each; lists share it instead of copying the rows.
    const QList<QVariant>& StoredValues() const { return FValues; }
    const QVariant& Field(const QString& name) const { return Value(RequireField(name)); }
    // NULL reads as 0, false or empty text.
    double AsFloat(const QString& name) const { return Field(name).toDouble(); }
    int AsInteger(const QString& name) const { return static_cast<int>(Field(name).toLongLong()); }
    QString AsString(const QString& name) const { return Field(name).toString(); }
    bool AsBoolean(const QString& name) const { return Field(name).toLongLong() != 0; }
    bool IsNull(const QString& name) const { return Field(name).isNull(); }

    // Only while editing or inserting.
    void SetValue(int field, const QVariant& value);
    void SetValue(const QString& name, const QVariant& value) { SetValue(RequireField(name), value); }

    bool Locate(const QString& name, const QVariant& value);

    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    std::function<void(TMyQuery&)> BeforePost;

private:
    int RequireField(const QString& name) const;
    void RequireRow() const;
    QVariant* RowData(int recNo) { return FValues.data() + qsizetype(recNo) * FieldCount(); }
    const QVariant* RowData(int recNo) const { return FValues.data() + qsizetype(recNo) * FieldCount(); }
    QString UpdateTable() const;

    TFormBaseData& FOwner;
    QString FSQL;
    QVariantList FParams;
    QString FUpdateTable;
    QStringList FFieldNames;
    QHash<QString, int> FFieldIndex;  // lower-case name -> index
    // Names as callers spell them -> index (-1 for none): rows are read field by field with the same
    // literal names, so the case folding of FieldIndex runs once per name, not once per value.
    mutable QHash<QString, int> FSpelledIndex;
    QList<QVariant> FValues;  // row after row, FieldCount() values each
    int FRowCount = 0;
    int FRecNo = 0;
    TState FState = TState::Inactive;
    QList<QVariant> FBuffer;
    QList<bool> FChanged;
};
