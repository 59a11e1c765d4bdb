/*
 * Runs one translated statement on a QPSQL connection, borrowing prepared queries from the shared
 * TPgQueries pool. Parameters are normalised when bound. Execute picks the typed statement text,
 * takes or prepares a query for it, binds the values and records the result column types. Step,
 * ColumnValue, Int64, Double and Utf8 then read rows in SQLite's manner, and Release hands the
 * query back to the pool.
 */
#include "storage/PgStatement.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>
#include <cstdlib>

#include "storage/DatabaseError.h"
#include "storage/PgError.h"

namespace {

// Type oids of the server's catalogue.
constexpr int kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

bool IsInteger(int type) {
    return type == kInt8 || type == kInt2 || type == kInt4 || type == kOid;
}
bool IsFloat(int type) {
    return type == kFloat4 || type == kFloat8;
}

QVariant BoundValue(const QVariant& value) {
    // Null binds as a null text. Integers bind as qlonglong, reals as double, and everything else
    // as text.
    switch (TBaseStatement::BoundKind(value)) {
        case TBaseStatement::TBoundKind::Null:
            return QVariant(QMetaType::fromType<QString>());
        case TBaseStatement::TBoundKind::Integer:
            return QVariant(static_cast<qlonglong>(value.toLongLong()));
        case TBaseStatement::TBoundKind::Real:
            return QVariant(value.toDouble());
        default:
            return QVariant(value.toString());
    }
}

}  // namespace

TPgStatement::TPgStatement(std::shared_ptr<TPgQueries> queries, std::shared_ptr<const TPgSql> sql,
                           const QVariantList& params)
    : FQueries(std::move(queries)), FSql(std::move(sql)), FValues(FSql->ParameterCount) {
    // Values are normalised by Bind as they come in, so FValues always holds exactly
    // ParameterCount entries.
    if (params.size() != FSql->ParameterCount)
        throw EDatabaseError(QStringLiteral("Неверное число параметров запроса"));
    for (int i = 0; i < params.size(); ++i) Bind(i, params[i]);
}

TPgStatement::~TPgStatement() {
    Release();
}

void TPgStatement::Release() const {
    // Only a query that was prepared for a text goes back to the pool; one made for a statement
    // without values has no text and is dropped.
    if (FQuery && !FQueryText.isEmpty()) FQueries->Give(FQueryText, std::move(FQuery));
    FQuery.reset();
    FQueryText.clear();
    FExecuted = false;
    FOnRow = false;
}

void TPgStatement::Bind(int index, const QVariant& value) {
    FValues[index] = BoundValue(value);
}

QString TPgStatement::TypedText() const {
    const QString& text = FSql->Text;
    bool typed = false;
    for (const QVariant& value : FValues)
        if (!value.isNull() && value.typeId() != QMetaType::QString) typed = true;
    // When every value is null or text, the text stays as it is and the server infers the types.
    if (!typed) return text;
    QString out;
    out.reserve(text.size() + 16 * FValues.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end + 1;
            out += QStringView(text).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        out += c;
        if (c != QLatin1Char('$') || i + 1 >= text.size() || !text[i + 1].isDigit()) continue;
        qsizetype j = i + 1;
        while (j < text.size() && text[j].isDigit()) ++j;
        const int number = QStringView(text).mid(i + 1, j - i - 1).toInt();
        out += QStringView(text).mid(i + 1, j - i - 1);
        i = j - 1;
        if (number < 1 || number > FValues.size()) continue;
        const QVariant& value = FValues[number - 1];
        if (value.isNull()) continue;
        // With 5 and "x" bound, "$1 + $2" becomes "$1::bigint + $2", so the server knows the first
        // type. A different mix of types gives a different text, and so a different pooled query.
        if (value.typeId() == QMetaType::LongLong) out += QLatin1String("::bigint");
        if (value.typeId() == QMetaType::Double) out += QLatin1String("::float8");
    }
    return out;
}

void TPgStatement::Execute() const {
    FExecuted = false;
    FOnRow = false;
    FUtf8.clear();
    FTypes.clear();
    if (!FQueries->IsOpen()) throw EDatabaseError(QStringLiteral("База данных не открыта"));
    if (FValues.isEmpty()) {
        // A statement without values (begin, commit, a change of structure) goes as it stands.
        if (!FQuery)
            FQuery = std::make_unique<QSqlQuery>(
                QSqlDatabase::database(FQueries->ConnectionName(), false));
        if (!FQuery->exec(FSql->Text)) throw PgError(FQuery->lastError());
    } else {
        const QString text = TypedText();
        // A changed mix of value types changes the text, so the old query is released and one
        // prepared for the new text is taken.
        if (!FQuery || text != FQueryText) {
            Release();
            bool prepared = false;
            FQuery = FQueries->Take(text, prepared);
            if (!prepared && !FQuery->prepare(text)) {
                const EDatabaseError error = PgError(FQuery->lastError());
                // A query whose prepare failed is dropped rather than kept or pooled.
                FQuery.reset();
                throw error;
            }
            FQueryText = text;
        }
        for (int i = 0; i < FValues.size(); ++i) FQuery->bindValue(i, FValues[i]);
        if (!FQuery->exec()) throw PgError(FQuery->lastError());
    }
    const QSqlRecord record = FQuery->record();
    // The column type ids are kept so that ColumnValue can convert values the way SQLite would
    // report them.
    for (int i = 0; i < record.count(); ++i) FTypes << record.field(i).typeID();
    FExecuted = true;
}

QStringList TPgStatement::ColumnNames() const {
    if (!FExecuted) Execute();
    QStringList names;
    const QSqlRecord record = FQuery->record();
    // The server folds unquoted names to lower case; a result column takes the spelling its
    // statement or the base's structure gives it, as SQLite reports it.
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // The server returns "name" for a column written Name; the Spelling map gives back "Name".
        // Names not in the map stay as they came.
        names << FSql->Spelling.value(name, name);
    }
    return names;
}

bool TPgStatement::Step() {
    if (!FExecuted) Execute();
    FUtf8.clear();
    // A statement that returns no rows, such as an update, never counts as being on a row.
    FOnRow = FQuery->isSelect() && FQuery->next();
    return FOnRow;
}

QVariant TPgStatement::ColumnValue(int column) const {
    if (!FOnRow) return QVariant();
    const QVariant value = FQuery->value(column);
    if (value.isNull()) return QVariant();
    const int type = FTypes.value(column);
    if (IsInteger(type)) return QVariant(value.toLongLong());
    if (IsFloat(type)) return QVariant(value.toDouble());
    if (type == kBool) return QVariant(static_cast<qlonglong>(value.toBool() ? 1 : 0));
    // Numeric values come as text: "12.50" reads as the double 12.5, "42" as the integer 42. NaN
    // is caught by its 'N'.
    if (type == kNumeric) {
        const QString digits = value.toString();
        if (digits.contains(QLatin1Char('.')) || digits.contains(QLatin1Char('e')) ||
            digits.contains(QLatin1Char('N')))
            return QVariant(digits.toDouble());
        return QVariant(digits.toLongLong());
    }
    return QVariant(value.toString());
}

qint64 TPgStatement::Int64(int column) const {
    const QVariant value = ColumnValue(column);
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
    if (value.typeId() == QMetaType::Double) return static_cast<qint64>(value.toDouble());
    // A text is read as far as it is a number, as SQLite reads it; a number is cut to its whole
    // part.
    return static_cast<qint64>(std::strtod(value.toString().toUtf8().constData(), nullptr));
}

double TPgStatement::Double(int column) const {
    const QVariant value = ColumnValue(column);
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
        return value.toDouble();
    return std::strtod(value.toString().toUtf8().constData(), nullptr);
}

QByteArrayView TPgStatement::Utf8(int column) const {
    if (!FOnRow || column < 0) return QByteArrayView();
    // The converted bytes are cached per column until the next Step clears them, so a returned
    // view stays valid until then.
    if (FUtf8.size() <= column) FUtf8.resize(column + 1);
    QByteArray& text = FUtf8[column];
    if (text.isNull()) {
        const QVariant value = FQuery->value(column);
        if (value.isNull()) return QByteArrayView();
        // A boolean is written as "t" or "f", the way the server prints it.
        text = FTypes.value(column) == kBool ? QByteArray(value.toBool() ? "t" : "f")
                                             : value.toString().toUtf8();
        // An empty text gets a non-null empty array, so it is not taken for an unconverted column
        // on the next call.
        if (text.isNull()) text = QByteArray("");
    }
    return QByteArrayView(text);
}

int TPgStatement::Run() {
    Execute();
    const int changed = FQuery->numRowsAffected();
    // finish drops the result, and clearing FExecuted makes the next Step execute the statement
    // again.
    FQuery->finish();
    FExecuted = false;
    FOnRow = false;
    return changed;
}
