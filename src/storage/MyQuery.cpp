/*
 * Implements TMyQuery, a result set that is read whole into memory and edited there. Open prepares
 * the statement through the owning TFormBaseData, reads every row into the flat FValues list and
 * enters Browse. Edit and Append fill FBuffer and FChanged, and SetValue changes them. Post turns
 * the changed fields into an update or an insert run through the owner's ExecSQL, then copies the
 * buffer into the stored rows. MoveTo, Locate and Append post any pending edit first, while Post
 * and Delete get the target table and its key column from the owner's TableInfo.
 */
#include "storage/MyQuery.h"

#include <QRegularExpression>

#include "storage/DatabaseError.h"
#include "storage/FormBaseData.h"

TMyQuery::TMyQuery(TFormBaseData& owner) : FOwner(owner) {}

void TMyQuery::SetSQL(const QString& sql) {
    Close();
    FSQL = sql;
}

void TMyQuery::Open() {
    Close();
    if (!FOwner.IsConnected()) throw EDatabaseError(QStringLiteral("База данных не открыта"));
    // Straight on the handle: the driver's row cache would keep a second copy of every value.
    const auto statement = FOwner.Prepare(FSQL, FParams);
    FFieldNames = statement->ColumnNames();
    const int count = static_cast<int>(FFieldNames.size());
    // Walking backwards lets the first of two equal names win, as joins expect.
    for (int i = count - 1; i >= 0; --i) FFieldIndex.insert(FFieldNames[i].toLower(), i);
    // ReadAll fills FValues row after row and returns the row count, which the offsets in RowData
    // depend on.
    FRowCount = statement->ReadAll(FValues);
    FState = TState::Browse;
    FRecNo = 0;
}

void TMyQuery::Close() {
    FFieldNames.clear();
    FFieldIndex.clear();
    FSpelledIndex.clear();
    FValues.clear();
    FBuffer.clear();
    FChanged.clear();
    FRowCount = 0;
    FRecNo = 0;
    FState = TState::Inactive;
}

void TMyQuery::MoveTo(int recNo) {
    if (FState == TState::Edit || FState == TState::Insert) Post();
    // The clamp lets the position rest at FRowCount, which is the Eof position; Last on an empty
    // result goes to 0.
    FRecNo = std::clamp(recNo, 0, FRowCount);
}

int TMyQuery::FieldIndex(const QString& name) const {
    // Both hits and misses are cached under the exact spelling; Close clears the cache because the
    // columns may change.
    const auto spelled = FSpelledIndex.constFind(name);
    if (spelled != FSpelledIndex.cend()) return *spelled;
    const int index = FFieldIndex.value(name.toLower(), -1);
    FSpelledIndex.insert(name, index);
    return index;
}

int TMyQuery::RequireField(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) throw EDatabaseError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return index;
}

void TMyQuery::RequireRow() const {
    if (FState == TState::Inactive) throw EDatabaseError(QStringLiteral("Запрос не открыт"));
    // Editing and inserting read from the buffer, so only Browse needs a current row.
    if (FState == TState::Browse && Eof()) throw EDatabaseError(QStringLiteral("Нет текущей записи"));
}

const QVariant& TMyQuery::Value(int field) const {
    RequireRow();
    if (FState == TState::Edit || FState == TState::Insert) return FBuffer[field];
    return RowData(FRecNo)[field];
}

void TMyQuery::SetValue(int field, const QVariant& value) {
    if (FState != TState::Edit && FState != TState::Insert)
        throw EDatabaseError(QStringLiteral("Запись не редактируется"));
    FBuffer[field] = value;
    FChanged[field] = true;
}

// NULL matches only NULL; two non-text values compare as numbers, so qlonglong 5 equals double
// 5.0, and otherwise both sides compare as text, so "5" equals 5.
static bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const bool numericA = a.typeId() != QMetaType::QString;
    const bool numericB = b.typeId() != QMetaType::QString;
    if (numericA && numericB) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

bool TMyQuery::Locate(const QString& name, const QVariant& value) {
    const int field = RequireField(name);
    if (FState == TState::Edit || FState == TState::Insert) Post();
    // A linear search from the first row; when nothing matches, the position stays where it was.
    for (int row = 0; row < FRowCount; ++row) {
        if (SameValue(RowData(row)[field], value)) {
            FRecNo = row;
            return true;
        }
    }
    return false;
}

void TMyQuery::Edit() {
    if (FState == TState::Edit || FState == TState::Insert) return;
    RequireRow();
    // The buffer starts as a copy of the current row with nothing marked changed, so Post writes
    // only the fields that SetValue touched.
    FBuffer = QList<QVariant>(RowData(FRecNo), RowData(FRecNo) + FieldCount());
    FChanged = QList<bool>(FieldCount(), false);
    FState = TState::Edit;
}

void TMyQuery::Append() {
    if (FState == TState::Inactive) throw EDatabaseError(QStringLiteral("Запрос не открыт"));
    if (FState == TState::Edit || FState == TState::Insert) Post();
    // A new row starts with every field NULL.
    FBuffer = QList<QVariant>(FieldCount());
    FChanged = QList<bool>(FieldCount(), false);
    FState = TState::Insert;
}

void TMyQuery::Cancel() {
    if (FState != TState::Edit && FState != TState::Insert) return;
    FBuffer.clear();
    FChanged.clear();
    FState = TState::Browse;
}

QString TMyQuery::UpdateTable() const {
    if (!FUpdateTable.isEmpty()) return FUpdateTable;
    // Takes the first identifier after FROM, skipping spaces, parentheses and an opening bracket,
    // so "select * from [Orders] o" gives Orders.
    static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+[\s(]*\[?([A-Za-z_][A-Za-z0-9_]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(FSQL);
    if (!match.hasMatch()) throw EDatabaseError(QStringLiteral("Запрос не может изменять данные"));
    return match.captured(1);
}

void TMyQuery::Post() {
    if (FState != TState::Edit && FState != TState::Insert) return;
    if (BeforePost) BeforePost(*this);
    const TTableInfo& table = FOwner.TableInfo(UpdateTable());
    // The key column is looked up among the result's own fields; the index is -1 when the table
    // has no key column or the query did not select it.
    const int keyField = table.KeyColumn.isEmpty() ? -1 : FieldIndex(table.KeyColumn);
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        // The key is never written: an update matches on it, and an insert leaves it to the base.
        if (!FChanged[i] || i == keyField) continue;
        const QString column = table.Column(FFieldNames[i]);
        // Fields for which table.Column gives no column are skipped.
        if (column.isEmpty()) continue;
        columns << column;
        values << FBuffer[i];
    }
    QString sql;
    if (FState == TState::Edit) {
        if (keyField < 0) throw EDatabaseError(QStringLiteral("Запрос не содержит ключа таблицы ") + table.Name);
        // An edit that changed nothing runs no statement but still copies the buffer back.
        if (!columns.isEmpty()) {
            // With changed columns a and b on table t keyed by id, this gives "update t set a=?,
            // b=? where id=?", with the key value bound last.
            sql = QStringLiteral("update %1 set %2=? where %3=?")
                      .arg(table.Name, columns.join(QStringLiteral("=?, ")), table.KeyColumn);
            values << FBuffer[keyField];
        }
    } else if (columns.isEmpty()) {
        // An insert with no changed fields still adds a row filled with the table's defaults.
        sql = QStringLiteral("insert into %1 default values").arg(table.Name);
    } else {
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table.Name, columns.join(QLatin1Char(',')),
                       QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    }
    if (!sql.isEmpty()) {
        // When an edit matches no row, the throw comes before the state changes, so the query
        // stays in Edit with its buffer.
        const int changed = FOwner.ExecSQL(sql, values);
        // The row another program deleted meanwhile is not written back into being.
        if (FState == TState::Edit && changed == 0)
            throw EDatabaseError(QStringLiteral("Запись удалена другой программой. Изменения не сохранены."));
    }
    if (FState == TState::Insert) {
        // The new key is read from the base after the insert, so the stored row shows it.
        if (keyField >= 0) FBuffer[keyField] = FOwner.LastInsertId();
        FValues.append(FBuffer);
        // The new row goes last and becomes current: in a result of 4 rows it becomes row 4 and
        // the count becomes 5.
        FRecNo = FRowCount++;
    } else {
        // An edit overwrites the stored row in place.
        std::copy(FBuffer.cbegin(), FBuffer.cend(), RowData(FRecNo));
    }
    FBuffer.clear();
    FChanged.clear();
    FState = TState::Browse;
}

void TMyQuery::Delete() {
    // Pending changes are dropped, not posted, before the delete.
    Cancel();
    RequireRow();
    const TTableInfo& table = FOwner.TableInfo(UpdateTable());
    const int keyField = table.KeyColumn.isEmpty() ? -1 : FieldIndex(table.KeyColumn);
    if (keyField < 0) throw EDatabaseError(QStringLiteral("Запрос не содержит ключа таблицы ") + table.Name);
    FOwner.ExecSQL(QStringLiteral("delete from %1 where %2=?").arg(table.Name, table.KeyColumn),
                   {RowData(FRecNo)[keyField]});
    // The row leaves the flat list, and the position now names the following row, or Eof when the
    // deleted row was the last.
    FValues.remove(qsizetype(FRecNo) * FieldCount(), FieldCount());
    --FRowCount;
}
