#include "storage/PgStatement.h"

#include <libpq-fe.h>

#include <QLocale>
#include <cstdlib>

#include "storage/DatabaseError.h"
#include "storage/PgError.h"

namespace {

// Type oids of the server's catalogue.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

bool IsInteger(Oid type) { return type == kInt8 || type == kInt2 || type == kInt4 || type == kOid; }
bool IsFloat(Oid type) { return type == kFloat4 || type == kFloat8; }

}  // namespace

TPgStatement::TPgStatement(pg_conn* connection, std::shared_ptr<const TPgSql> sql, const QVariantList& params)
    : FConnection(connection), FSql(std::move(sql)), FTypes(FSql->ParameterCount, 0), FValues(FSql->ParameterCount),
      FNull(FSql->ParameterCount, true) {
    if (params.size() != FSql->ParameterCount) throw EDatabaseError(QStringLiteral("Неверное число параметров запроса"));
    for (int i = 0; i < params.size(); ++i) Bind(i, params[i]);
}

TPgStatement::~TPgStatement() { PQclear(FResult); }

void TPgStatement::Bind(int index, const QVariant& value) {
    FNull[index] = value.isNull();
    FTypes[index] = 0;
    FValues[index].clear();
    if (value.isNull()) return;
    switch (value.typeId()) {
    case QMetaType::Bool:
        FTypes[index] = kInt8;
        FValues[index] = value.toBool() ? "1" : "0";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
        FTypes[index] = kInt8;
        FValues[index] = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        FTypes[index] = kFloat8;
        FValues[index] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    default:
        FValues[index] = value.toString().toUtf8();
        break;
    }
}

void TPgStatement::Execute() const {
    PQclear(FResult);
    FResult = nullptr;
    FRow = -1;
    const int count = static_cast<int>(FValues.size());
    QList<const char*> values(count);
    for (int i = 0; i < count; ++i) values[i] = FNull[i] ? nullptr : FValues[i].constData();
    PGresult* result = PQexecParams(FConnection, FSql->Text.constData(), count, FTypes.constData(), values.constData(),
                                    nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const EDatabaseError error = PgError(FConnection, result);
        PQclear(result);
        throw error;
    }
    FResult = result;
}

QStringList TPgStatement::ColumnNames() const {
    if (!FResult) Execute();
    QStringList names;
    const int count = PQnfields(FResult);
    // The server folds unquoted names to lower case; a result column takes the spelling its
    // statement or the base's structure gives it, as SQLite reports it.
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(PQfname(FResult, i));
        names << FSql->Spelling.value(name, name);
    }
    return names;
}

bool TPgStatement::Step() {
    if (!FResult) Execute();
    if (FRow < PQntuples(FResult)) ++FRow;
    return FRow < PQntuples(FResult);
}

const char* TPgStatement::Text(int column) const {
    return PQgetisnull(FResult, FRow, column) ? nullptr : PQgetvalue(FResult, FRow, column);
}

QVariant TPgStatement::ColumnValue(int column) const {
    const char* text = Text(column);
    if (!text) return QVariant();
    const Oid type = PQftype(FResult, column);
    if (IsInteger(type)) return QVariant(static_cast<qlonglong>(std::strtoll(text, nullptr, 10)));
    if (IsFloat(type)) return QVariant(std::strtod(text, nullptr));
    if (type == kBool) return QVariant(static_cast<qlonglong>(text[0] == 't' ? 1 : 0));
    if (type == kNumeric) {
        const QByteArrayView digits(text);
        if (digits.contains('.') || digits.contains('e') || digits.contains('N'))
            return QVariant(std::strtod(text, nullptr));
        return QVariant(static_cast<qlonglong>(std::strtoll(text, nullptr, 10)));
    }
    return QVariant(QString::fromUtf8(text, PQgetlength(FResult, FRow, column)));
}

qint64 TPgStatement::Int64(int column) const {
    const char* text = Text(column);
    if (!text) return 0;
    const Oid type = PQftype(FResult, column);
    if (IsInteger(type)) return std::strtoll(text, nullptr, 10);
    if (type == kBool) return text[0] == 't' ? 1 : 0;
    // A number is cut to its whole part, as SQLite reads a real as an integer.
    return static_cast<qint64>(std::strtod(text, nullptr));
}

double TPgStatement::Double(int column) const {
    const char* text = Text(column);
    if (!text) return 0;
    if (PQftype(FResult, column) == kBool) return text[0] == 't' ? 1 : 0;
    return std::strtod(text, nullptr);
}

QByteArrayView TPgStatement::Utf8(int column) const {
    const char* text = Text(column);
    return text ? QByteArrayView(text, PQgetlength(FResult, FRow, column)) : QByteArrayView();
}

int TPgStatement::Run() {
    Execute();
    const int changed = std::atoi(PQcmdTuples(FResult));
    PQclear(FResult);
    FResult = nullptr;
    return changed;
}
