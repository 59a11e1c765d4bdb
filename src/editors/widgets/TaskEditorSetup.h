#pragma once

#include "editors/widgets/JobDialogs.h"

class TdmMain;

// Puts the task editor's hook in front of the prompt's editor hook (TDialogPrompt::Editor) and
// lets the job lists and the day column open it ("Создать задачу из дела"). Call it after the
// job editor's hooks are installed: installing those whole would drop the task editor's entry.
void InstallTaskEditor(TdmMain& data, TObjectEditor& promptEditor);
