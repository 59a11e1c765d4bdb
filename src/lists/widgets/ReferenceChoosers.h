#pragma once

#include "ui/widgets/LookupEdit.h"

class TdmMain;
class QWidget;

// The full lists behind the ellipsis buttons of the lookups of persons, customers and projects:
// each opens the list as a chooser over the owner, on the current id, filtered by the typed text.
TLookupEdit::TChooser PersonChooser(TdmMain& data, QWidget* owner);
TLookupEdit::TChooser CustomerChooser(TdmMain& data, QWidget* owner);
TLookupEdit::TChooser ProjectChooser(TdmMain& data, QWidget* owner);
