#pragma once

#include <QString>

class TdmMain;

// The base's own name in the UIDs of exported calendar items: made once, at random, and kept in
// the base, so it stays when the file is moved or renamed. A base that cannot be written and has
// none yet is named after its path.
QString CalendarBaseId(TdmMain& data);
