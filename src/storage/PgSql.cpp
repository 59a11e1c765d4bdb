/*
 * Rewrites the program's SQLite-flavoured SQL into PostgreSQL's dialect. Translate first numbers
 * the '?' marks, then applies regular-expression rewrites for collation, padded printf, instr and
 * integer casts. It then adds NULLS FIRST/LAST to every order-by term and records the mixed-case
 * spellings of names. The marks, the bracket scanner and the keyword test all skip quoted runs by
 * jumping to the next matching quote.
 */
#include "storage/PgSql.h"

#include <QRegularExpression>

#include "storage/Schema.h"

namespace {

// Numbers the '?' marks outside quoted texts, quoted names and comments.
QString NumberMarks(const QString& sql, int& count) {
    QString out;
    out.reserve(sql.size() + 16);
    count = 0;
    // "select ? where a='?'" becomes "select $1 where a='?'" with a count of 1. An unclosed quote
    // or a comment runs to the end of the text or line and is copied unchanged.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
        } else {
            out += c;
        }
    }
    return out;
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Whether the keyword stands at position i of the text as a word of its own.
bool KeywordAt(const QString& text, qsizetype i, QLatin1StringView keyword) {
    // KeywordAt needs word boundaries on both sides, so "order" is not found inside "orders" or
    // "reorder".
    if (i + keyword.size() > text.size()) return false;
    if (QStringView(text).mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0) return false;
    if (i > 0 && IsWordChar(text[i - 1])) return false;
    return i + keyword.size() == text.size() || !IsWordChar(text[i + keyword.size()]);
}

// One term of an order by: SQLite puts NULL before every value, PostgreSQL after it.
QString WithSqliteNulls(const QString& term) {
    static const QRegularExpression direction(QStringLiteral(R"(\s+(asc|desc)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nulls(QStringLiteral(R"(\bnulls\s+(first|last)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = term.trimmed();
    // An empty term, or one that already says nulls first/last, is returned untouched.
    if (trimmed.isEmpty() || nulls.match(trimmed).hasMatch()) return term;
    const auto match = direction.match(trimmed);
    const bool descending = match.hasMatch() && match.captured(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    // "b desc" becomes " b desc nulls last ", and "a" becomes " a nulls first ". The added spaces
    // keep the term apart from the separators around it.
    return QLatin1Char(' ') + trimmed + (descending ? QStringLiteral(" nulls last ") : QStringLiteral(" nulls first "));
}

// Gives every term of every order by (of the statement, its subqueries and windows) SQLite's
// place for NULL.
QString SqliteNullOrder(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 32);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        // Every character that does not begin "order" followed by "by" is copied one at a time.
        if (!KeywordAt(sql, i, QLatin1StringView("order"))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 5;
        while (j < sql.size() && sql[j].isSpace()) ++j;
        if (!KeywordAt(sql, j, QLatin1StringView("by"))) {
            out += c;
            ++i;
            continue;
        }
        j += 2;
        out += QStringView(sql).mid(i, j - i);
        // The terms run to the end of the enclosing brackets or to the next clause.
        int depth = 0;
        qsizetype start = j;
        // The scan goes past the whole order by list. Commas at depth 0 split terms; brackets
        // inside a term only change the depth. A ')' at depth 0, the end of the text, ';' or a
        // following clause keyword ends the list.
        for (;; ++j) {
            const bool end = j >= sql.size();
            const QChar d = end ? QChar() : sql[j];
            if (!end && (d == QLatin1Char('\'') || d == QLatin1Char('"'))) {
                const qsizetype close = sql.indexOf(d, j + 1);
                // A quoted run is skipped whole; an unclosed one moves j to the last character, so
                // the next step reaches the end.
                j = close < 0 ? sql.size() - 1 : close;
                continue;
            }
            if (!end && d == QLatin1Char('(')) {
                ++depth;
                continue;
            }
            const bool closing = !end && d == QLatin1Char(')') && depth == 0;
            if (!end && d == QLatin1Char(')')) {
                if (!closing) {
                    --depth;
                    continue;
                }
            }
            // "rows" and "range" end a window's order by in "over (order by x rows ...)".
            const bool clause = !end && depth == 0 &&
                                (KeywordAt(sql, j, QLatin1StringView("limit")) || KeywordAt(sql, j, QLatin1StringView("offset")) ||
                                 KeywordAt(sql, j, QLatin1StringView("union")) || KeywordAt(sql, j, QLatin1StringView("for")) ||
                                 KeywordAt(sql, j, QLatin1StringView("rows")) || KeywordAt(sql, j, QLatin1StringView("range")) ||
                                 d == QLatin1Char(';'));
            if (end || closing || clause || (depth == 0 && d == QLatin1Char(','))) {
                // "order by a, b desc limit 5" becomes "order by a nulls first , b desc nulls last
                // limit 5".
                out += WithSqliteNulls(sql.mid(start, j - start));
                if (end || closing || clause) break;
                out += QLatin1Char(',');
                start = j + 1;
            }
        }
        // The character that stopped the scan, such as ')' or the start of "limit", is left for
        // the outer loop to copy.
        i = j;
    }
    return out;
}

void AddSpellings(const QString& text, QHash<QString, QString>& spelling) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        const QString lower = found.toLower();
        // Only names that differ from their lower case are recorded, and the first spelling seen
        // wins: "Name" records name→Name.
        if (lower != found && !spelling.contains(lower)) spelling.insert(lower, found);
    }
}

const QHash<QString, QString>& SchemaSpellings() {
    // The spellings of the statements from SchemaStatements are gathered once, on first use, and
    // shared by every translation.
    static const QHash<QString, QString> spelling = [] {
        QHash<QString, QString> map;
        AddSpellings(SchemaStatements().join(QLatin1Char(' ')), map);
        return map;
    }();
    return spelling;
}

}  // namespace

TPgSql TPgSql::Translate(const QString& sql) {
    static const QRegularExpression russian(QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_.]*)\s+collate\s+russian\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression padded(QStringLiteral(R"(\bprintf\(\s*'%0(\d+)d'\s*,\s*([A-Za-z_][A-Za-z0-9_.]*)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression position(QStringLiteral(R"(\binstr\()"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression whole(QStringLiteral(R"(\bcast\(([^()]+)\s+as\s+integer\))"),
                                          QRegularExpression::CaseInsensitiveOption);
    TPgSql result;
    // Marks are numbered before the rewrites, which add no '?' and leave the numbering valid.
    QString text = NumberMarks(sql, result.ParameterCount);
    // Names in the order of the folded text, code point by code point, as the file base orders them.
    text.replace(russian, QStringLiteral(R"(zaro_fold(\1) collate "C")"));
    // "printf('%05d', n)" becomes "lpad(n::text, 5, '0')".
    text.replace(padded, QStringLiteral(R"(lpad(\2::text, \1, '0'))"));
    text.replace(position, QStringLiteral("strpos("));
    // The server rounds a number cast to an integer; SQLite cuts it to its whole part.
    text.replace(whole, QStringLiteral(R"(trunc(\1)::bigint)"));
    text = SqliteNullOrder(text);
    result.Text = text;
    // Spellings are taken from the untranslated text, and the statement's own spellings override
    // those of the schema.
    AddSpellings(sql, result.Spelling);
    for (auto it = SchemaSpellings().cbegin(); it != SchemaSpellings().cend(); ++it)
        if (!result.Spelling.contains(it.key())) result.Spelling.insert(it.key(), it.value());
    return result;
}
