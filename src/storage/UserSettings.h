#pragma once

#include <QSettings>
#include <memory>

// The user's own store ("Software/ZARO"): last chosen defaults and window placements.
std::unique_ptr<QSettings> OpenUserSettings(const QString& name = QStringLiteral("ZARO"));
