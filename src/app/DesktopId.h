#pragma once

#include <QString>

// The program's name on the desktop: its menu entry, icon, AppStream metadata and autostart file
// are all called by it (reverse domain name of the product's site).
inline const QString kDesktopId = QStringLiteral("ru.zaro_organizer.ZARO");
