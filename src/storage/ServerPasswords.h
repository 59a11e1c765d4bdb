#pragma once

#include <QString>

// Passwords the user typed for server bases, kept in this program's memory only and never written
// anywhere, so that the next connection to the same address (opening it again, a copy) does not ask
// again. Safe to use from any thread.
class TServerPasswords {
public:
    // The password typed for the address; empty when none was.
    static QString Find(const QString& address);
    static void Remember(const QString& address, const QString& password);
    static void Forget(const QString& address);
    static void ForgetAll();
};
