#pragma once

#include <QString>
#include <QStringList>

// Every file under folder, hidden ones too, whose bytes hold text in UTF-8: where a secret that
// must never be written would have gone.
QStringList FilesHolding(const QString& folder, const QString& text);
