#pragma once

// Which kind of program made a change: the window or the command line. Each undoes only the
// deletions of its own kind. The numbers are stored in the base.
enum class TProgramKind : int { Window = 1, CommandLine = 2 };
