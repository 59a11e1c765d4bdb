/*
 * Collects which tables and row keys a transaction wrote, and turns that into the short text sent
 * to other programs and back. Add keeps a set of keys for each lower-cased table, with the set {0}
 * standing for any row. ToText and FromText write and read that form, and FromText takes any text
 * it cannot parse as Everything. Three regular expressions classify statements for callers that
 * feed Add.
 */
#include "storage/BaseChanges.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>

namespace {

// A notification carries at most 8000 bytes: beyond a few hundred keys a table is sent without them.
constexpr int kMaxKeysPerTable = 200;

}  // namespace

void TBaseChanges::Add(const QString& table, qint64 id) {
    if (table.isEmpty()) return;
    QSet<qint64>& ids = FTables[table.toLower()];
    // Once a table stands for any row, further keys add nothing.
    if (ids.contains(0)) return;
    // A key of 0 or less collapses the table to {0}, and so does the next call once 200 keys are
    // held: keys 1 to 200 stay listed, and key 201 turns the table into any row.
    if (id <= 0 || ids.size() >= kMaxKeysPerTable) {
        ids = {0};
        return;
    }
    ids.insert(id);
}

bool TBaseChanges::Touches(const QString& table) const { return FEverything || FTables.contains(table.toLower()); }

QSet<qint64> TBaseChanges::Ids(const QString& table) const {
    const QSet<qint64> ids = FTables.value(table.toLower());
    // {0} reads as empty, so only Touches tells a table with no noted keys from one where any row
    // changed.
    return ids.contains(0) ? QSet<qint64>() : ids;
}

QString TBaseChanges::ToText() const {
    if (FEverything) return QStringLiteral("*");
    QStringList parts;
    for (auto it = FTables.cbegin(); it != FTables.cend(); ++it) {
        if (it->contains(0)) {
            parts << it.key();
            continue;
        }
        // Keys are sorted and QMap walks its tables in name order, so the same changes always give
        // the same text: keys 15 and 12 of job give job:12,15.
        QList<qint64> ids = it->values();
        std::sort(ids.begin(), ids.end());
        QStringList keys;
        for (qint64 id : ids) keys << QString::number(id);
        parts << it.key() + QLatin1Char(':') + keys.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(';'));
}

TBaseChanges TBaseChanges::FromText(const QString& text) {
    TBaseChanges changes;
    const QString trimmed = text.trimmed();
    // A text this program does not understand is taken as a change of anything.
    if (trimmed.isEmpty() || trimmed == QLatin1String("*")) return Everything();
    // A part is a name, optionally followed by a colon and comma-separated digits; Add lower-cases
    // the name.
    static const QRegularExpression part(QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)(?::([0-9]+(?:,[0-9]+)*))?$)"));
    for (const QString& item : trimmed.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto match = part.match(item.trimmed());
        if (!match.hasMatch()) return Everything();
        if (match.captured(2).isEmpty()) {
            changes.Add(match.captured(1));
            continue;
        }
        // toLongLong gives 0 for a digit run too long for qint64, and Add turns that into any row
        // of the table.
        for (const QString& key : match.captured(2).split(QLatin1Char(','))) changes.Add(match.captured(1), key.toLongLong());
    }
    return changes;
}

TBaseChanges TBaseChanges::Everything() {
    TBaseChanges changes;
    changes.FEverything = true;
    return changes;
}

QString TBaseChanges::WrittenTable(const QString& sql) {
    // Matches insert, insert or something, replace into, update, update or something, or delete
    // from at the start, and captures the table name after an optional opening quote or bracket.
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(?:insert(?:\s+or\s+\w+)?\s+into|replace\s+into|update(?:\s+or\s+\w+)?|delete\s+from)\s+["\[]?([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = write.match(sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool TBaseChanges::WritesByKey(const QString& sql) {
    // Needs update or delete whose text ends with where, a column starting with id, = and a single
    // ?; greedy .* lets the last where be the one that matches, and a where with any other
    // condition before the id fails.
    static const QRegularExpression byKey(QStringLiteral(R"(^\s*(?:update|delete)\b.*\bwhere\s+id[A-Za-z0-9_]*\s*=\s*\?\s*;?\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return byKey.match(sql).hasMatch();
}

bool TBaseChanges::IsInsert(const QString& sql) {
    static const QRegularExpression insert(QStringLiteral(R"(^\s*insert\b)"), QRegularExpression::CaseInsensitiveOption);
    return insert.match(sql).hasMatch();
}
