#pragma once

#include <QString>

// Writes a file's or a folder's data from the system's buffers to the disk, so that a rename
// into place cannot survive a power loss without its content. 0, or the errno of the failure.
int SyncToDisk(const QString& path);
