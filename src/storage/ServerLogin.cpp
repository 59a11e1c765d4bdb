/*
 * Retries opening a server connection until it succeeds, asking the user for a password each time
 * the server wants one.
 */
#include "storage/ServerLogin.h"

#include "storage/PasswordWanted.h"
#include "storage/PgConnection.h"
#include "storage/Prompt.h"
#include "storage/ServerPasswords.h"

void TServerLogin::Open(TPgConnection& connection, const QString& address, TPrompt& prompt) {
    // The loop ends only when Open succeeds or throws. Exceptions other than EPasswordWanted pass
    // straight out, and a typed password is remembered under the address for the next attempt.
    for (;;) {
        try {
            connection.Open(address);
            return;
        } catch (const EPasswordWanted& wanted) {
            // A password typed earlier that the server no longer takes is not tried again.
            TServerPasswords::Forget(address);
            const QString base = QStringLiteral("\nБаза: ") + TPgConnection::DisplayAddress(address);
            const QString label = wanted.Wrong()
                                      ? QStringLiteral("Сервер базы не принял пароль. Введите его ещё раз.") + base
                                      : QStringLiteral("Сервер базы просит пароль.") + base;
            QString password;
            // Rethrows the caught EPasswordWanted unchanged when the prompt gives no password.
            if (!prompt.AskSecret(QStringLiteral("Пароль к базе на сервере"), label, password)) throw;
            TServerPasswords::Remember(address, password);
        }
    }
}
