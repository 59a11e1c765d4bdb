#include "storage/PgSql.h"

#include <QRegularExpression>

#include "storage/Schema.h"

namespace {

// Numbers the '?' marks outside quoted texts, quoted names and comments.
QString NumberMarks(const QString& sql, int& count) {
    QString out;
    out.reserve(sql.size() + 16);
    count = 0;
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

void AddSpellings(const QString& text, QHash<QString, QString>& spelling) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        const QString lower = found.toLower();
        if (lower != found && !spelling.contains(lower)) spelling.insert(lower, found);
    }
}

const QHash<QString, QString>& SchemaSpellings() {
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
    QString text = NumberMarks(sql, result.ParameterCount);
    // Names in the order of the folded text, code point by code point, as the file base orders them.
    text.replace(russian, QStringLiteral(R"(zaro_fold(\1) collate "C")"));
    text.replace(padded, QStringLiteral(R"(lpad(\2::text, \1, '0'))"));
    text.replace(position, QStringLiteral("strpos("));
    // The server rounds a number cast to an integer; SQLite cuts it to its whole part.
    text.replace(whole, QStringLiteral(R"(trunc(\1)::bigint)"));
    result.Text = text.toUtf8();
    AddSpellings(sql, result.Spelling);
    for (auto it = SchemaSpellings().cbegin(); it != SchemaSpellings().cend(); ++it)
        if (!result.Spelling.contains(it.key())) result.Spelling.insert(it.key(), it.value());
    return result;
}
