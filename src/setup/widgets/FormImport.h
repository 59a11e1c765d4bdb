#pragma once

#include <QString>

class QWidget;
class TdmMain;

// Carries the old .mdb base at mdbPath into a new base beside it (same name, the base extension),
// showing the tables as they are read and, at the end, the closing report. Asks through the data
// module's prompt before replacing an existing file and shows a failure there too. True with
// newBasePath set when the new base is in place; the caller then opens it as the open command does.
bool ImportOldBase(TdmMain& data, QWidget* parent, const QString& mdbPath, QString& newBasePath);
