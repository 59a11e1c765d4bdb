#pragma once

#include <functional>

#include "storage/DayCount.h"

class QWidget;
class TJob;

// Entry points of the job and task editors that the day column and the job lists call. The
// editors install them once at start-up; a command whose entry point is not installed does
// nothing. Each returns the id of the job (or task) saved, 0 when nothing was saved.
struct TJobEditorHooks {
    // Edit modes of the job editor.
    enum : int { ModeFull = 0, ModeNew = 1, ModeSpend = 3, ModePlanMore = 4, ModeDivide = 5 };

    // A new job of the mode, derived from baseJobId (0: none), dated date (0: today), for taskId.
    std::function<int(QWidget* owner, int editMode, int baseJobId, TDateTime date, int taskId)> NewJobDialog;
    // The stored job in the mode.
    std::function<int(int jobId, QWidget* owner, int editMode)> EditJobDialog;
    // A new job dated today that starts at startTime with spentTime spent.
    std::function<int(QWidget* owner, TDateTime spentTime, TDateTime startTime)> NewJobWithTimes;
    // The record a box holds, edited in place (the column decides on it afterwards). Without it the
    // record's own Edit runs, which opens whatever editor the prompt has.
    std::function<int(QWidget* owner, TJob& job)> EditJob;
    // The task editor for taskId (0: a new task) under parentId, made from jobId when not 0.
    std::function<int(QWidget* owner, int taskId, int parentId, int jobId)> EditTask;

    static TJobEditorHooks& Installed();
    static void Install(TJobEditorHooks hooks) { Installed() = std::move(hooks); }
};
