#pragma once

#include <QSettings>
#include <memory>

// The user's own store ("Software/ZARO"): last chosen defaults and window placements. In the
// user's configuration folder, or in the file "ZARO-user.ini" of the program folder when that
// folder was given or is the program's own (portable mode), so a run with --home leaves the
// user's configuration alone.
std::unique_ptr<QSettings> OpenUserSettings(const QString& name = QStringLiteral("ZARO"));
