/*
 * Formats single fields for the reader's line stream, each appended to a line with its leading
 * TAB. Text is escaped so a field never holds a raw TAB, newline or other control byte, numbers
 * use std::to_chars, money keeps four decimals, and Jet dates become a linear day count.
 */
#include "storage/mdbread/StreamFormat.h"

#include <charconv>
#include <cmath>

namespace StreamFormat {

void AppendText(std::string& line, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    line += '\t';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default:
            // Other control bytes become \x and two hex digits, so 0x01 is written "\x01" and DEL
            // "\x7F"; bytes from 0x80 up pass unchanged, so UTF-8 text stays intact.
            if (byte < 0x20 || byte == 0x7f) {
                line += "\\x";
                line += kHex[byte >> 4];
                line += kHex[byte & 0x0f];
            } else {
                line += c;
            }
        }
    }
}

void AppendNull(std::string& line) { line += "\t\\N"; }

void AppendReal(std::string& line, double value) {
    if (!std::isfinite(value)) return AppendNull(line);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    line += '\t';
    line.append(text, result.ptr);
}

void AppendInteger(std::string& line, std::int64_t value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    line += '\t';
    line.append(text, result.ptr);
}

void AppendMoney(std::string& line, std::int64_t tenThousandths) {
    // Unsigned so that the smallest amount has a magnitude too.
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    char digits[32];
    // For example -12345 ten-thousandths gives whole part 1 and fraction 2345, written "-1.2345";
    // 50 gives "0.0050".
    const auto whole = std::to_chars(digits, digits + sizeof digits, magnitude / 10000);
    const unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    line += '\t';
    if (negative) line += '-';
    line.append(digits, whole.ptr);
    line += '.';
    line += char('0' + fraction / 1000);
    line += char('0' + fraction / 100 % 10);
    line += char('0' + fraction / 10 % 10);
    line += char('0' + fraction % 10);
}

double LinearDays(double jetDate) {
    // Zero, positive values and NaN are returned unchanged.
    if (!(jetDate < 0)) return jetDate;
    const double days = std::trunc(jetDate);
    // For -1.25, days is -1 and the result is -1 + 0.25 = -0.75, the same moment counted linearly.
    return days + (days - jetDate);
}

}  // namespace StreamFormat
