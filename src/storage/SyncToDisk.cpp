/*
 * Opens the path read-only, which also works for a folder, then fsyncs it; the result of close is
 * ignored.
 */
#include "storage/SyncToDisk.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int SyncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}
