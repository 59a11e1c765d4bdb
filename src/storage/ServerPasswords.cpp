/*
 * Keeps typed server passwords in one process-wide hash guarded by one mutex. The key is the
 * trimmed address, so " host" and "host" share an entry.
 */
#include "storage/ServerPasswords.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& Lock() {
    // Function-local statics are built once, safely across threads, on first use.
    static QMutex lock;
    return lock;
}

QHash<QString, QString>& Passwords() {
    static QHash<QString, QString> passwords;
    return passwords;
}

}  // namespace

QString TServerPasswords::Find(const QString& address) {
    QMutexLocker locker(&Lock());
    // An address never remembered gives an empty string.
    return Passwords().value(address.trimmed());
}

void TServerPasswords::Remember(const QString& address, const QString& password) {
    QMutexLocker locker(&Lock());
    Passwords().insert(address.trimmed(), password);
}

void TServerPasswords::Forget(const QString& address) {
    QMutexLocker locker(&Lock());
    Passwords().remove(address.trimmed());
}

void TServerPasswords::ForgetAll() {
    QMutexLocker locker(&Lock());
    Passwords().clear();
}
