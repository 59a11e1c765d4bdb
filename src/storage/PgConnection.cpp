#include "storage/PgConnection.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include "storage/DatabaseError.h"
#include "storage/PgAddress.h"
#include "storage/PgError.h"
#include "storage/PasswordWanted.h"
#include "storage/PgStatement.h"
#include "storage/ServerPasswords.h"

namespace {

// The key of the lock that lets one writer at a time into a base (the base's application id).
constexpr qint64 kWriteLock = 1514230351;
// The channel of the changes of a base; each database on a server has channels of its own.
const QString kChangeChannel = QStringLiteral("zaro_changes");

QString NewConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("zaro-pg-%1").arg(counter.fetchAndAddRelaxed(1));
}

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
    const QString name = NewConnectionName();
    QString text;
    enum class TLoginFailure { None, NoPassword, WrongPassword } failure = TLoginFailure::None;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!database.isValid()) {
            text = QStringLiteral("Нет связи с сервером базы: не установлен драйвер Qt для PostgreSQL (пакет "
                                  "libqt6sql6-psql).");
        } else {
            ApplyPgAddress(database, address);
            if (database.password().isEmpty()) database.setPassword(TServerPasswords::Find(address));
            if (!database.open()) {
                const QString words = database.lastError().databaseText().trimmed();
                if (words.contains(QLatin1String("no password supplied")) || words.contains(QLatin1String("fe_sendauth"))) {
                    text = QStringLiteral("Сервер базы просит пароль, а его нет. Программа пароль не хранит: укажите его "
                                          "в файле ~/.pgpass, в переменной PGPASSWORD или в файле служб PostgreSQL.");
                    failure = TLoginFailure::NoPassword;
                } else {
                    text = QStringLiteral("Нет связи с сервером базы.\n(") + words + QLatin1Char(')');
                    // The server's own words, in English or in Russian.
                    if (words.contains(QLatin1String("password authentication failed")) ||
                        words.contains(QStringLiteral("проверку подлинности (по паролю)")))
                        failure = TLoginFailure::WrongPassword;
                }
            } else {
                // Integers and numbers of any size come as the server's text, read here without loss.
                database.setNumericalPrecisionPolicy(QSql::HighPrecision);
            }
        }
    }
    if (!text.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        if (failure != TLoginFailure::None) throw EPasswordWanted(text, failure == TLoginFailure::WrongPassword);
        throw EDatabaseError(text);
    }
    FQueries = std::make_shared<TPgQueries>(name);
    try {
        // The base's own like (case and "ё" ignored) comes before the built-in one of the catalogue;
        // the server's notices are not the user's business.
        Exec(QStringLiteral("select set_config('search_path', '\"$user\", public, pg_catalog', false), "
                            "set_config('client_min_messages', 'error', false)"));
    } catch (const EDatabaseError&) {
        Close();
        throw;
    }
}

void TPgConnection::Close() {
    if (!FQueries) return;
    const QString name = FQueries->ConnectionName();
    QSqlDatabase::database(name, false).close();
    // The server frees the prepared statements with the session: the driver goes first, so that
    // the queries left do not ask it to (the connection may be lost already).
    QSqlDatabase::removeDatabase(name);
    FQueries->Close();
    FQueries.reset();
    FTranslated.clear();
}

std::unique_ptr<TBaseStatement> TPgConnection::Prepare(const QString& sql, const QVariantList& params) {
    if (!FQueries) throw EDatabaseError(QStringLiteral("База данных не открыта"));
    auto found = FTranslated.constFind(sql);
    if (found == FTranslated.cend()) {
        // The program runs a few hundred different statements at most; a built one is kept.
        if (FTranslated.size() > 2000) FTranslated.clear();
        found = FTranslated.insert(sql, std::make_shared<const TPgSql>(TPgSql::Translate(sql)));
    }
    return std::make_unique<TPgStatement>(FQueries, *found, params);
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
    QList<QVariant> rows;
    Prepare(QStringLiteral("select a.attname, case when exists (select 1 from pg_index i where i.indrelid=a.attrelid "
                           "and i.indisprimary and a.attnum=any(i.indkey)) then 1 else 0 end from pg_attribute a "
                           "where a.attrelid=to_regclass(?) and a.attnum>0 and not a.attisdropped order by a.attnum"),
            {table})
        ->ReadAll(rows);
    return TTableInfo::FromColumns(table, rows);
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

void TPgConnection::AnnounceChanges(const QString& text) {
    Exec(QStringLiteral("select pg_notify(?, ?)"), {kChangeChannel, text});
}

bool TPgConnection::ListenForChanges(std::function<void(const QString& text)> heard) {
    if (!FQueries) return false;
    QSqlDriver* driver = QSqlDatabase::database(FQueries->ConnectionName(), false).driver();
    if (!driver || !driver->subscribeToNotification(kChangeChannel)) return false;
    // The driver goes with the connection, and the call back with it.
    QObject::connect(driver, &QSqlDriver::notification, driver,
                     [heard = std::move(heard)](const QString& name, QSqlDriver::NotificationSource source,
                                                const QVariant& payload) {
                         // This program's own writes were shown when it made them.
                         if (name == kChangeChannel && source != QSqlDriver::SelfSource) heard(payload.toString());
                     });
    return true;
}

bool TPgConnection::IsAlive() {
    if (!FQueries) return false;
    try {
        Value(QStringLiteral("select 1"));
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}
