#pragma once

// The program's id on the desktop (reverse DNS): the name of its desktop entry, its icon, its
// MIME and AppStream files and its autostart entry, each `<id>.desktop`, `<id>.svg` and so on.
inline constexpr char kDesktopId[] = "ru.zaro_organizer.ZARO";
