#pragma once

#include <QString>

// The folder the program's save dialogs (PDF, report export, calendar file) open in: the one the
// user last saved such a file to, while it still exists; else the documents folder, else home.
QString SaveFolder();

// Remembers the folder of a file the user chose to save, in the user's own settings.
void RememberSaveFolder(const QString& filePath);
