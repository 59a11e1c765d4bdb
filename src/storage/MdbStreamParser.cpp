/*
 * Reads the old-base reader's tab-separated text stream piece by piece and passes it, table by
 * table, to a TMdbStreamHandler. Feed buffers the incoming bytes and hands each complete line to
 * ParseLine. ParseLine is a state machine that expects the mark line and one engine line, then for
 * each table a T line, C lines, R lines and an E line with the row count, and finally a Z line
 * with the table count. DecodeField unescapes each field and checks it as UTF-8, and ConvertValue
 * gives it the type its column declares. Fail records the first failure, after which every Feed
 * and Finish returns false. Finish must follow the last Feed to confirm that the end mark arrived.
 */
#include "storage/MdbStreamParser.h"

#include <QStringDecoder>
#include <cmath>

namespace {

// Every type a C line may name; a column whose type text is not listed here fails.
const QStringList kColumnTypes{"bool",    "byte",   "int",      "long", "money",
                               "float",   "double", "datetime", "text", "memo",
                               "numeric", "guid",   "binary",   "ole",  "other"};

bool IsWholeNumberType(const QString& type) {
    return type == QLatin1String("bool") || type == QLatin1String("byte") ||
           type == QLatin1String("int") || type == QLatin1String("long");
}

// Values of these types go through ParseReal and become double, so datetime columns arrive as
// numbers, not date texts.
bool IsRealNumberType(const QString& type) {
    return type == QLatin1String("money") || type == QLatin1String("float") ||
           type == QLatin1String("double") || type == QLatin1String("datetime") ||
           type == QLatin1String("numeric");
}

// Empty text does not count as digits, so an empty number or an empty exponent fails.
bool IsDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A decimal number in the C locale: sign, digits, fraction, exponent; no spaces, no inf or nan.
bool ParseReal(const QString& text, double& value) {
    // Only a leading minus is accepted; a plus sign reaches the digit check and fails there, as
    // "+1" does.
    QStringView rest(text);
    if (rest.startsWith(QLatin1Char('-'))) rest = rest.mid(1);
    const qsizetype exponent = rest.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    QStringView mantissa = exponent < 0 ? rest : rest.left(exponent);
    // An exponent needs at least one digit after its optional sign: "1e5" and "2E-3" pass, "1e"
    // fails.
    if (exponent >= 0) {
        QStringView power = rest.mid(exponent + 1);
        if (power.startsWith(QLatin1Char('-')) || power.startsWith(QLatin1Char('+')))
            power = power.mid(1);
        if (!IsDigits(power)) return false;
    }
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? mantissa : mantissa.left(point);
    const QStringView fraction = point < 0 ? QStringView() : mantissa.mid(point + 1);
    // Either side of the point may be empty but not both: ".5" and "5." pass, while "." and "-"
    // fail.
    if (whole.isEmpty() && fraction.isEmpty()) return false;
    if ((!whole.isEmpty() && !IsDigits(whole)) ||
        (point >= 0 && !fraction.isEmpty() && !IsDigits(fraction)))
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// The value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Keeps only the first problem text, and returns false so that callers can write return Fail(...).
bool TMdbStreamParser::Fail(const QString& problem) {
    if (!FFailed) FProblem = problem;
    FFailed = true;
    return false;
}

// Once a failure is recorded, further input is ignored.
bool TMdbStreamParser::Feed(const QByteArray& bytes) {
    if (FFailed) return false;
    FBuffer.append(bytes);
    qsizetype start = 0;
    // Each complete line is parsed in order, without its newline; a bad line empties the buffer so
    // that none of it is left behind.
    for (qsizetype end; (end = FBuffer.indexOf('\n', start)) >= 0; start = end + 1) {
        if (!ParseLine(FBuffer.mid(start, end - start))) {
            FBuffer.clear();
            return false;
        }
    }
    // The unterminated tail stays buffered until a later Feed completes it; a tail longer than
    // kMaxLine bytes with no newline yet fails instead of growing without bound.
    FBuffer.remove(0, start);
    if (FBuffer.size() > kMaxLine) return Fail(QStringLiteral("line too long"));
    return true;
}

// Text left in the buffer means the last line had no newline, and any state other than Done means
// the Z line never came.
bool TMdbStreamParser::Finish() {
    if (FFailed) return false;
    if (!FBuffer.isEmpty()) return Fail(QStringLiteral("unterminated last line"));
    if (FState != TState::Done) return Fail(QStringLiteral("stream ends without its end mark"));
    return true;
}

bool TMdbStreamParser::DecodeField(const QByteArray& raw, QString& text, bool& isNull) {
    // The two bytes backslash and N mean NULL; an escaped backslash followed by N is ordinary
    // text, because it is compared as a whole field.
    isNull = raw == QByteArrayLiteral("\\N");
    if (isNull) return true;
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Tabs, newlines and other control bytes must arrive escaped; bytes from 0x80 up pass
        // through to the UTF-8 check.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return Fail(QStringLiteral("raw control character"));
        if (c != '\\') {
            bytes.append(c);
            continue;
        }
        // A lone backslash at the end of the field fails instead of reading past the field.
        if (++i >= raw.size()) return Fail(QStringLiteral("escape at the end of a field"));
        switch (raw[i]) {
            case '\\':
                bytes.append('\\');
                break;
            case 't':
                bytes.append('\t');
                break;
            case 'n':
                bytes.append('\n');
                break;
            case 'r':
                bytes.append('\r');
                break;
            case 'x': {
                // \x needs exactly two hex digits: "\x41" appends the byte 0x41 and skips both
                // digits, while "\x4" at the end of the field fails.
                const int high = i + 2 < raw.size() ? HexDigit(raw[i + 1]) : -1;
                const int low = high >= 0 ? HexDigit(raw[i + 2]) : -1;
                if (low < 0) return Fail(QStringLiteral("bad \\x escape"));
                bytes.append(char(high * 16 + low));
                i += 2;
                break;
            }
            default:
                return Fail(QStringLiteral("unknown escape"));
        }
    }
    // Decoding runs after all escapes are resolved, so \x pairs can build a multi-byte UTF-8
    // character; an invalid sequence fails the field.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    if (decoder.hasError()) return Fail(QStringLiteral("text is not UTF-8"));
    return true;
}

// The text is already decoded and is not NULL here; the column type picks the QVariant type that
// the handler's Row receives.
bool TMdbStreamParser::ConvertValue(const QString& text, const QString& type, QVariant& value) {
    if (type == QLatin1String("bool")) {
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return Fail(QStringLiteral("bad boolean"));
        // A boolean must be exactly 0 or 1 and is stored as qlonglong, like the whole-number
        // types.
        value = qlonglong(text == QLatin1String("1"));
    } else if (IsWholeNumberType(type)) {
        // The digit check after an optional minus refuses "+5", " 5" and "5.0"; the ok flag of
        // toLongLong refuses values outside the qlonglong range.
        const QStringView digits =
            text.startsWith(QLatin1Char('-')) ? QStringView(text).mid(1) : QStringView(text);
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!IsDigits(digits) || !ok) return Fail(QStringLiteral("bad whole number"));
        value = number;
    } else if (IsRealNumberType(type)) {
        double number = 0;
        if (!ParseReal(text, number)) return Fail(QStringLiteral("bad number"));
        value = number;
    } else if (type == QLatin1String("binary") || type == QLatin1String("ole")) {
        // Binary and OLE columns always yield NULL, whatever text they carried.
        value = QVariant();
    } else {
        // text, memo, guid and other keep the decoded text as it is.
        value = text;
    }
    return true;
}

// Called on the first R line or, for an empty table, on the E line, so the handler gets BeginTable
// once before any Row or EndTable of that table.
bool TMdbStreamParser::StartRows() {
    // In any other state the table has already begun.
    if (FState != TState::Columns) return true;
    FState = TState::Rows;
    FRows = 0;
    if (!FHandler.BeginTable(FTable, FColumns)) {
        FHandlerStopped = true;
        return Fail(QStringLiteral("stopped by the importer"));
    }
    return true;
}

bool TMdbStreamParser::ParseLine(const QByteArray& line) {
    // Fields are split on raw tabs before any unescaping, which is why a tab inside a value must
    // arrive as \t; the first field names the kind of line.
    const QList<QByteArray> fields = line.split('\t');
    const QByteArray& kind = fields.first();
    // Reads the field at index as text that may not be NULL; used for names, types and the engine.
    auto text = [&](int index, QString& out) {
        bool isNull = false;
        if (!DecodeField(fields[index], out, isNull)) return false;
        return isNull ? Fail(QStringLiteral("NULL where a name is due")) : true;
    };
    // Reads the one count of an E or Z line, which must be plain digits, so "-1" and "+3" fail.
    auto count = [&](qint64& out) {
        const QString digits = QString::fromLatin1(fields[1]);
        bool ok = false;
        out = digits.toLongLong(&ok);
        return fields.size() == 2 && IsDigits(digits) && ok ? true
                                                            : Fail(QStringLiteral("bad count"));
    };
    switch (FState) {
        case TState::Start:
            // The first line must be exactly the mark with its version, with no other fields.
            if (line != QByteArrayLiteral("ZAROMDB\t1"))
                return Fail(QStringLiteral("not the reader's stream"));
            FState = TState::Header;
            return true;
        case TState::Header:
            if (kind != "F" || fields.size() != 2)
                return Fail(QStringLiteral("engine line missing"));
            if (!text(1, FEngine)) return false;
            FState = TState::BetweenTables;
            return true;
        case TState::Done:
            return Fail(QStringLiteral("text after the end mark"));
        default:
            break;
    }
    // T lines come only between tables; each one clears the previous table's columns.
    if (kind == "T") {
        if (FState != TState::BetweenTables || fields.size() != 2)
            return Fail(QStringLiteral("misplaced table start"));
        if (!text(1, FTable)) return false;
        if (FTable.isEmpty()) return Fail(QStringLiteral("table without a name"));
        FColumns.clear();
        FState = TState::Columns;
        return true;
    }
    if (kind == "C") {
        if (FState != TState::Columns || fields.size() != 3)
            return Fail(QStringLiteral("misplaced column"));
        TMdbColumn column;
        if (!text(1, column.Name) || !text(2, column.Type)) return false;
        if (column.Name.isEmpty() || !kColumnTypes.contains(column.Type))
            return Fail(QStringLiteral("bad column"));
        FColumns << column;
        return true;
    }
    // An R line has one field for each declared column after its kind: three columns need four
    // fields.
    if (kind == "R") {
        if ((FState != TState::Columns && FState != TState::Rows) ||
            fields.size() != FColumns.size() + 1)
            return Fail(QStringLiteral("row does not fit its table"));
        // The first row closes the column list and announces the table to the handler.
        if (!StartRows()) return false;
        QVariantList values;
        values.reserve(FColumns.size());
        for (int i = 0; i < FColumns.size(); ++i) {
            QString value;
            bool isNull = false;
            if (!DecodeField(fields[i + 1], value, isNull)) return false;
            values << QVariant();
            // Each slot starts as an invalid QVariant, which stays for NULL; otherwise
            // ConvertValue writes the typed value into it.
            if (!isNull && !ConvertValue(value, FColumns[i].Type, values.last())) return false;
        }
        ++FRows;
        if (!FHandler.Row(values)) {
            FHandlerStopped = true;
            return Fail(QStringLiteral("stopped by the importer"));
        }
        return true;
    }
    if (kind == "E") {
        qint64 rows = 0;
        if (FState != TState::Columns && FState != TState::Rows)
            return Fail(QStringLiteral("misplaced table end"));
        // A table without rows gets its BeginTable here, before its count is compared.
        if (!count(rows) || !StartRows()) return false;
        // The count must equal the R lines seen: "E\t2" after three rows fails.
        if (rows != FRows) return Fail(QStringLiteral("row count does not match"));
        ++FTables;
        FState = TState::BetweenTables;
        if (!FHandler.EndTable(rows)) {
            FHandlerStopped = true;
            return Fail(QStringLiteral("stopped by the importer"));
        }
        return true;
    }
    // Z closes the stream; its count must equal the tables that ended with E, and any line after
    // it fails.
    if (kind == "Z") {
        qint64 tables = 0;
        if (FState != TState::BetweenTables) return Fail(QStringLiteral("end mark inside a table"));
        if (!count(tables)) return false;
        if (tables != FTables) return Fail(QStringLiteral("table count does not match"));
        FState = TState::Done;
        return true;
    }
    // Any other kind fails, and so does an empty line after the header.
    return Fail(QStringLiteral("unknown line kind"));
}
