#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How values are written into the reader's line stream: fields separated by TAB, one record a
// line, NULL as \N, and no raw control character inside a field.
namespace StreamFormat {

// Appends a TAB and the field.
void AppendText(std::string& line, std::string_view text);
void AppendNull(std::string& line);
// Shortest C-locale text that reads back as the same double; NULL when it is not finite.
void AppendReal(std::string& line, double value);
void AppendInteger(std::string& line, std::int64_t value);
// A currency amount stored as ten-thousandths, with all four decimals.
void AppendMoney(std::string& line, std::int64_t tenThousandths);

// Jet stores a moment before 30 December 1899 as minus the whole days with the time of day
// still counted forward (-1.25 is 29 December, 06:00); the stream wants the plain day count.
double LinearDays(double jetDate);

}  // namespace StreamFormat
