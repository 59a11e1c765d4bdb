#pragma once

#include "ui/widgets/LookupEdit.h"

class TdmMain;
class QWidget;

// "Выбор задачи" over the owner: the tree of open tasks, positioned on the current task, with the
// typed text between two stars as the name filter; returns the chosen task, 0 when none.
TLookupEdit::TChooser TaskChooser(TdmMain& data, QWidget* owner);
