#include "storage/PgConnection.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "storage/DatabaseError.h"
#include "storage/PgError.h"
#include "storage/PgStatement.h"

namespace {

// The key of the lock that lets one writer at a time into a base (the base's application id).
constexpr qint64 kWriteLock = 1514230351;

void IgnoreNotice(void*, const char*) {}

}  // namespace

TPgConnection::~TPgConnection() { Close(); }

bool TPgConnection::IsServerAddress(const QString& address) {
    static const QRegularExpression settings(
        QStringLiteral(R"(^\s*(service|host|hostaddr|dbname|user|port)\s*=)"), QRegularExpression::CaseInsensitiveOption);
    const QString text = address.trimmed();
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || settings.match(text).hasMatch();
}

QString TPgConnection::DisplayAddress(const QString& address) {
    const QString text = address.trimmed();
    if (text.contains(QLatin1String("://"))) {
        QUrl url(text);
        if (url.isValid()) {
            url.setPassword(QString());
            QUrlQuery query(url);
            query.removeAllQueryItems(QStringLiteral("password"));
            url.setQuery(query);
            return url.toString();
        }
        return text;
    }
    static const QRegularExpression password(QStringLiteral(R"(\bpassword\s*=\s*('(\\.|[^'])*'|\S*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(text).replace(password, QString()).simplified();
}

void TPgConnection::Open(const QString& address) {
    Close();
    PGconn* connection = PQconnectdb(address.trimmed().toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        QString text;
        if (PQconnectionNeedsPassword(connection))
            text = QStringLiteral("Сервер базы просит пароль, а его нет. Программа пароль не хранит: укажите его "
                                  "в файле ~/.pgpass, в переменной PGPASSWORD или в файле служб PostgreSQL.");
        else
            text = QStringLiteral("Нет связи с сервером базы.\n(") +
                   QString::fromUtf8(PQerrorMessage(connection)).trimmed() + QLatin1Char(')');
        PQfinish(connection);
        throw EDatabaseError(text);
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    FConnection = connection;
    try {
        if (PQsetClientEncoding(connection, "UTF8") != 0) throw PgError(connection, nullptr);
        // The base's own like (case and "ё" ignored) comes before the built-in one of the catalogue.
        Exec(QStringLiteral("select set_config('search_path', '\"$user\", public, pg_catalog', false)"));
    } catch (const EDatabaseError&) {
        Close();
        throw;
    }
}

void TPgConnection::Close() {
    if (!FConnection) return;
    PQfinish(FConnection);
    FConnection = nullptr;
    FTranslated.clear();
}

std::unique_ptr<TBaseStatement> TPgConnection::Prepare(const QString& sql, const QVariantList& params) {
    if (!FConnection) throw EDatabaseError(QStringLiteral("База данных не открыта"));
    auto found = FTranslated.constFind(sql);
    if (found == FTranslated.cend()) {
        // The program runs a few hundred different statements at most; a built one is kept.
        if (FTranslated.size() > 2000) FTranslated.clear();
        found = FTranslated.insert(sql, std::make_shared<const TPgSql>(TPgSql::Translate(sql)));
    }
    return std::make_unique<TPgStatement>(FConnection, *found, params);
}

qint64 TPgConnection::LastInsertId() { return Value(QStringLiteral("select lastval()")).toLongLong(); }

void TPgConnection::BeginWrite() {
    Exec(QStringLiteral("begin"));
    try {
        Exec(QStringLiteral("select pg_advisory_xact_lock(?)"), {kWriteLock});
    } catch (const EDatabaseError&) {
        try {
            Exec(QStringLiteral("rollback"));
        } catch (const EDatabaseError&) {
        }
        throw;
    }
}

QString TPgConnection::ChangeMark() {
    // The next transaction number moves with every write on the server.
    return Value(QStringLiteral("select pg_snapshot_xmax(pg_current_snapshot())::text")).toString();
}

TTableInfo TPgConnection::ReadTableInfo(const QString& table) {
    TTableInfo info;
    QList<QVariant> rows;
    Prepare(QStringLiteral("select a.attname, case when exists (select 1 from pg_index i where i.indrelid=a.attrelid "
                           "and i.indisprimary and a.attnum=any(i.indkey)) then 1 else 0 end from pg_attribute a "
                           "where a.attrelid=to_regclass(?) and a.attnum>0 and not a.attisdropped order by a.attnum"),
            {table})
        ->ReadAll(rows);
    for (qsizetype i = 0; i + 1 < rows.size(); i += 2) {
        const QString column = rows[i].toString();
        info.Columns.insert(column.toLower(), column);
        if (rows[i + 1].toInt() == 1) info.KeyColumn = column;
    }
    if (!info.Columns.isEmpty()) info.Name = table;
    return info;
}

qint64 TPgConnection::KeyCounter(const TTableInfo& table) {
    return Value(QStringLiteral("select pg_sequence_last_value(pg_get_serial_sequence(?, ?)::regclass)"),
                 {table.Name, table.KeyColumn.toLower()})
        .toLongLong();
}

void TPgConnection::SetKeyCounter(const TTableInfo& table, qint64 value) {
    Exec(QStringLiteral("select setval(pg_get_serial_sequence(?, ?), ?, ?)"),
         {table.Name, table.KeyColumn.toLower(), std::max<qint64>(value, 1),
          value > 0 ? QStringLiteral("true") : QStringLiteral("false")});
}

bool TPgConnection::HasNoTables() {
    return Value(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid=c.relnamespace "
                                "where n.nspname=current_schema() and c.relkind in ('r', 'v', 'm', 'p', 'f')"))
               .toLongLong() == 0;
}
