#pragma once

#include "editors/widgets/JobDialogs.h"

// An editor hook that opens TFormReminder for reminder records and hands any other record to next.
TObjectEditor ReminderEditorHook(TObjectEditor next = {});
// Puts ReminderEditorHook in front of the prompt's editor hook (TDialogPrompt::Editor), so that
// EditObjectById<TReminderObject> opens the reminder editor.
void InstallReminderEditor(TObjectEditor& promptEditor);
