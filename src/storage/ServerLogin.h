#pragma once

#include <QString>

class TPgConnection;
class TPrompt;

// Connects to a server base on the user's behalf. When the server wants a password that libpq's own
// sources (~/.pgpass, PGPASSWORD, the service file) do not give, or does not take the one given,
// the user is asked for it, hidden as it is typed, and asked again after a wrong one. The password
// taken is kept for this program's later connections to the address, in memory only.
class TServerLogin {
public:
    // Throws EDatabaseError when the server refuses, or wants a password the user does not give
    // (a prompt that cannot ask gives none).
    static void Open(TPgConnection& connection, const QString& address, TPrompt& prompt);
};
