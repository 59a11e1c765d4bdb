#pragma once

class QWidget;

// The width a window needs for a window manager to show its whole title: the title in a bold
// face, with room for the window icon and the three buttons of the title bar.
int WindowTitleWidth(const QWidget* window);

// Widens the window's least width to WindowTitleWidth.
void KeepTitleWhole(QWidget* window);
