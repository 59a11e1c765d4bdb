#pragma once

#include <QString>
#include <functional>

// Copies a whole base from one address to another (a file or a server database, either way),
// keeping every key and every table's counter, in one transaction on the target: a failed copy
// leaves the target as it was. The target must be empty: a file that does not exist yet, an
// empty server database, or a new base with no rows.
class TBaseCopy {
public:
    // Told the rows copied so far and the rows to copy.
    using TProgress = std::function<void(qint64 done, qint64 total)>;

    // False with a Russian text in error when the copy is refused or fails. The number of rows
    // copied goes to copied.
    static bool Run(const QString& from, const QString& to, QString& error, qint64& copied,
                    const TProgress& progress = {});
};
