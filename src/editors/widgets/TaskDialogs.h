#pragma once

#include "editors/widgets/JobDialogs.h"

class QWidget;
class TdmMain;

// The way into the task editor. Opens the stored task of taskId, or with 0 a new task under
// parentId (0: at the top) made from the job sourceJobId (0: none); the owner is the window the
// editor opens over (the active window when none). Returns the id of an existing task whether or
// not it was saved, the new id of a saved new task, 0 for a new task that was not saved or a
// task that is not found.
int EditTask(TdmMain& data, int taskId, QWidget* owner, int parentId, int sourceJobId);

// An editor hook that opens the task editor for task records and hands any other record to next.
TObjectEditor TaskEditorHook(TObjectEditor next = {});
