#include "storage/Clock.h"

#include <optional>

namespace {
std::optional<TDateTime>& FixedNow() {
    static std::optional<TDateTime> value;
    return value;
}
}  // namespace

TDateTime TClock::Now() {
    if (FixedNow()) return *FixedNow();
    return DateTimeToDays(QDateTime::currentDateTime());
}

TDateTime TClock::Today() { return DateOf(Now()); }

void TClock::SetNow(TDateTime value) { FixedNow() = value; }

void TClock::Reset() { FixedNow().reset(); }
