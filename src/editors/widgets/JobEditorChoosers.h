#pragma once

#include "ui/widgets/LookupEdit.h"

// Full-list choices offered by the ellipsis buttons of the job editor. The list windows install
// them; a field whose chooser is unset shows no ellipsis button.
struct TJobEditorChoosers {
    // The task list; refuses nothing itself (the editor refuses tasks with sub-tasks).
    TLookupEdit::TChooser Task;
    TLookupEdit::TChooser Project;
    TLookupEdit::TChooser Person;
    TLookupEdit::TChooser Customer;
};

TJobEditorChoosers& JobEditorChoosers();
