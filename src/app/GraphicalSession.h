#pragma once

#include <QString>

// Whether the window can be shown: a display to draw on (DISPLAY, WAYLAND_DISPLAY), or a Qt
// platform chosen in QT_QPA_PLATFORM that needs none (offscreen, vnc, ...). Decided before Qt
// is started, which would otherwise abort with its own English message.
bool HasGraphicalSession();
// What is said instead of opening the window, with where the commands are described.
QString NoGraphicalSessionMessage();
