#pragma once

#include <QList>
#include <QString>

class QComboBox;

// Widens a drop-down's list to its widest text, and its field up to 40 wide letters, so that
// neither cuts an entry off.
void FitComboToTexts(QComboBox* combo, const QList<QString>& texts);
