#pragma once

#include <QtGlobal>
#include <functional>

#include "storage/DayCount.h"

class QWidget;
class TCustomObject;
class TdmMain;

// Ways into the job editor. Each creates a job record, opens its editor through TJob::Edit (which
// asks the series question first for a repeating job) and returns what Edit returned: the job's
// id, or 0 when a new job was not saved or the series question was cancelled. The owner is the
// window the editor opens over (the active window when none).

// A new job on the date (today when 0), for the task (0: none), derived from baseJobId in the
// modes that plan more time for a job (4) or divide it (5).
int NewJobDialog(TdmMain& data, QWidget* owner, int editMode, int baseJobId, TDateTime date, int taskId);
// The stored job, opened in the mode (3: recording the time spent). 0 when the job is not found.
int EditJobDialog(TdmMain& data, int jobId, QWidget* owner, int editMode);
// A new job today that starts at startTime and has already taken spentTime.
int NewJobWithTimes(TdmMain& data, QWidget* owner, TDateTime spentTime, TDateTime startTime);

using TObjectEditor = std::function<bool(TCustomObject&)>;

// An editor hook that opens the job editor for job records and hands any other record to next.
TObjectEditor JobEditorHook(TObjectEditor next = {});
// Puts JobEditorHook in front of the prompt's editor hook (TDialogPrompt::Editor), lets a save
// with "Запланировать дополнительно" open the editor for the further job, and installs the entry
// points above as the job editor's hooks (TJobEditorHooks) for the lists and the day columns.
void InstallJobEditor(TdmMain& data, TObjectEditor& promptEditor);
