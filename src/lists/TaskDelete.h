#pragma once

class TdmMain;

enum class TTaskDeleteResult { Deleted, Missing, HasJobs, HasSubtasks, Failed };

// Deletes the task when no job and no subtask refers to it, rolling its former parent up. The
// check and the delete hold one write lock, so a job or subtask another program adds meanwhile
// never ends up pointing at nothing. A refusal of the base is told through the prompt (Failed).
TTaskDeleteResult DeleteUnusedTask(TdmMain& data, int taskId);
