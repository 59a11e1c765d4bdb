#pragma once

// Writes the program folder's ZARO.ini with every setting at its default, so that the file the
// settings live in is there to be read and edited; an existing file is never touched, even when
// another program writes it at the same moment. False when it could not be written.
bool WriteDefaultIni();
