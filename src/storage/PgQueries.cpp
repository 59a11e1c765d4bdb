/*
 * Keeps finished QSqlQuery objects of one connection, keyed by their statement text, so that a
 * statement of the same text reuses an already prepared query. Statements call Take and later
 * Give, and Close stops the pool from taking any more back.
 */
#include "storage/PgQueries.h"

#include <QSqlDatabase>

std::unique_ptr<QSqlQuery> TPgQueries::Take(const QString& text, bool& prepared) {
    auto found = FIdle.find(text);
    if (found != FIdle.end() && !found->second.empty()) {
        // The most recently given query is reused; several statements of one text can each hold
        // their own.
        std::unique_ptr<QSqlQuery> kept = std::move(found->second.back());
        found->second.pop_back();
        prepared = true;
        return kept;
    }
    prepared = false;
    return std::make_unique<QSqlQuery>(QSqlDatabase::database(FConnectionName, false));
}

void TPgQueries::Give(const QString& text, std::unique_ptr<QSqlQuery> query) {
    if (!FOpen || !query) return;
    // The query is finished before it is stored, so no pending result stays attached to it.
    query->finish();
    FIdle[text].push_back(std::move(query));
}

void TPgQueries::Close() {
    FOpen = false;
    FIdle.clear();
}
