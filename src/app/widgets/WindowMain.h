#pragma once

#include <QStringList>

// Starts the program's window: splash, data module, main window and the event loop.
// Returns the exit status of the event loop, or 2 on a usage error in the arguments.
int RunWindow(int argc, char* argv[], const QStringList& arguments);
