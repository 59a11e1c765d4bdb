/*
 * Holds a fixed moment and a day offset in function-local statics; Now returns the fixed moment
 * when set, else local system time plus the offset.
 */
#include "storage/Clock.h"

#include <optional>

namespace {
std::optional<TDateTime>& FixedNow() {
    static std::optional<TDateTime> value;
    return value;
}
TDateTime& Offset() {
    static TDateTime value = 0;
    return value;
}
}  // namespace

TDateTime TClock::Now() {
    if (FixedNow()) return *FixedNow();
    return DateTimeToDays(QDateTime::currentDateTime()) + Offset();
}

TDateTime TClock::Today() { return DateOf(Now()); }

void TClock::SetNow(TDateTime value) { FixedNow() = value; }

void TClock::StartAt(TDateTime value) {
    FixedNow().reset();
    Offset() = 0;
    // The offset was zeroed just above so Now reads the bare system clock; later Now calls then
    // run on from value.
    Offset() = value - Now();
}

void TClock::Reset() {
    FixedNow().reset();
    Offset() = 0;
}
