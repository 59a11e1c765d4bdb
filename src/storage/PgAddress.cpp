/*
 * Turns a server address into the settings of a QSqlDatabase for the QPSQL driver. Text without
 * "://" goes whole into the connect options. A URI is taken apart from the right: its query
 * becomes quoted key=value options, the part after the first '/' becomes the base name, the part
 * before the last '@' becomes user and password, and the rest becomes the comma-separated host
 * list. A connect_timeout of 10 is added unless the settings, a service or PGCONNECT_TIMEOUT may
 * set one.
 */
#include "storage/PgAddress.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QUrl>

namespace {

QString Decoded(QStringView text) {
    // Percent escapes are undone, so "my%20base" becomes "my base".
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// A value in libpq's key=value form. The driver turns every ';' of its options into a space.
QString Quoted(const QString& value) {
    QString text = value;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again: it's becomes 'it\'s'.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// One host of a URI's host list, "[::1]:5432" or "db.example:5432", split into host and port.
void SplitHost(QStringView spec, QStringList& hosts, QStringList& ports) {
    QStringView host = spec;
    QStringView port;
    if (spec.startsWith(QLatin1Char('['))) {
        const qsizetype close = spec.indexOf(QLatin1Char(']'));
        // A bracket with no closing one keeps the whole rest as the host, with no port.
        host = close < 0 ? spec.mid(1) : spec.mid(1, close - 1);
        if (close >= 0 && spec.mid(close + 1).startsWith(QLatin1Char(':')))
            port = spec.mid(close + 2);
    } else if (const qsizetype colon = spec.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = spec.left(colon);
        port = spec.mid(colon + 1);
    }
    hosts << Decoded(host);
    ports << Decoded(port);
}

// Without a limit libpq waits for a server that never answers as long as TCP lets it, and the window
// with it; the address, a service file or PGCONNECT_TIMEOUT may set a limit of their own.
bool WantsDefaultTimeout(const QString& settings) {
    // This is a plain substring test, so "service" or "connect_timeout" anywhere in the text
    // counts, even inside a value.
    return !settings.contains(QLatin1String("connect_timeout")) && !settings.contains(QLatin1String("service")) &&
           !qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT");
}

const QString kDefaultTimeout = QStringLiteral("connect_timeout=10");

}  // namespace

void ApplyPgAddress(QSqlDatabase& database, const QString& address) {
    const QString text = address.trimmed();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme < 0) {
        // "host=db user=x" goes to the driver as "host=db user=x connect_timeout=10".
        database.setConnectOptions(WantsDefaultTimeout(text) ? text + QLatin1Char(' ') + kDefaultTimeout : text);
        return;
    }
    QStringView rest = QStringView(text).mid(scheme + 3);
    QStringList options;
    // The query is cut off first, so a '/' or '@' inside it is not taken as the base or login
    // separator. A key without '=' gets an empty quoted value.
    if (const qsizetype question = rest.indexOf(QLatin1Char('?')); question >= 0) {
        for (QStringView pair :
             rest.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            const QString key = Decoded(equals < 0 ? pair : pair.left(equals));
            const QString value = equals < 0 ? QString() : Decoded(pair.mid(equals + 1));
            options << key + QLatin1Char('=') + Quoted(value);
        }
        rest = rest.left(question);
    }
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        database.setDatabaseName(Decoded(rest.mid(slash + 1)));
        rest = rest.left(slash);
    }
    // The last '@' is taken, so the login keeps any '@' before it; the first ':' of the login
    // splits the user from the password.
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QStringView login = rest.left(at);
        const qsizetype colon = login.indexOf(QLatin1Char(':'));
        database.setUserName(Decoded(colon < 0 ? login : login.left(colon)));
        if (colon >= 0) database.setPassword(Decoded(login.mid(colon + 1)));
        rest = rest.mid(at + 1);
    }
    QStringList hosts;
    QStringList ports;
    for (QStringView spec : rest.split(QLatin1Char(',')))
        if (!rest.isEmpty()) SplitHost(spec, hosts, ports);
    if (!hosts.isEmpty() && !hosts.join(QString()).isEmpty())
        database.setHostName(hosts.join(QLatin1Char(',')));
    // One numeric port goes to setPort. "h1:5432,h2:5433" gives the option port='5432,5433',
    // because libpq pairs ports with hosts.
    if (ports.size() == 1 && !ports.first().isEmpty()) {
        bool number = false;
        const int port = ports.first().toInt(&number);
        if (number)
            database.setPort(port);
        else
            options << QStringLiteral("port=") + Quoted(ports.first());
    } else if (!ports.join(QString()).isEmpty()) {
        options << QStringLiteral("port=") + Quoted(ports.join(QLatin1Char(',')));
    }
    // The check runs on the options as they will be sent, so a connect_timeout from the URI query
    // suppresses the default.
    if (WantsDefaultTimeout(options.join(QLatin1Char(' ')))) options << kDefaultTimeout;
    database.setConnectOptions(options.join(QLatin1Char(' ')));
}
