#pragma once

#include "storage/DatabaseError.h"

// The server refused a connection for want of a password: none was given, or the one given was
// wrong.
class EPasswordWanted : public EDatabaseError {
public:
    EPasswordWanted(const QString& message, bool wrong) : EDatabaseError(message), FWrong(wrong) {}
    // Whether a password was given and the server did not take it.
    bool Wrong() const { return FWrong; }

private:
    bool FWrong;
};
