#pragma once

#include <QIcon>
#include <QString>

// The program's own picture, for the windows, the tray and the About window.
QIcon ProgramIcon();
// One of the pictures built into the program (icons/<name>.svg), drawn sharp at the usual sizes.
QIcon BundledIcon(const QString& name);
// A command's picture: the desktop theme's one of that name, or the built-in one on a desktop
// whose theme has none.
QIcon CommandIcon(const QString& themeName, const QString& bundledName);
