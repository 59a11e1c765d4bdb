#pragma once

#include <cstdint>
#include <string>

#include <glib.h>
#include <mdbtools.h>

// The stored value of a field of the current row, read from the handle's current page. The
// field has been checked to lie on the page; a value too short for its type is damage, thrown
// as TMdbReadError.
namespace MdbValues {

// The value as the next field of a stream line, NULL included.
void Append(MdbHandle* mdb, std::string& line, const MdbColumn& column, const MdbField& field);
// A text or memo as valid UTF-8.
std::string Text(MdbHandle* mdb, const MdbColumn& column, const MdbField& field);
// The text itself when it is UTF-8, else with the bad bytes replaced.
std::string ValidUtf8(const char* text);
// A byte, integer or long integer.
std::int64_t Whole(MdbHandle* mdb, const MdbColumn& column, const MdbField& field);

}  // namespace MdbValues
