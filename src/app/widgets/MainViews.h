#pragma once

class QWidget;
class TFrameBaseMain;
class TdmMain;

// The frame of a main-window view with its first content: 1 today's day, 2 three days from today,
// 3 the current week from Monday; none for views the program does not have yet.
TFrameBaseMain* CreateMainView(int view, TdmMain& data, QWidget* parent);
