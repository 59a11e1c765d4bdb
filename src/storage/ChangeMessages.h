#pragma once

#include <functional>

// Numbers of the change messages every window receives; they keep their historic values.
enum TChangeMessage : int {
    WM_JOB_CHANGED = 1124,
    WM_TASK_CHANGED = 1125,
    WM_DAY_CHANGED = 1127,
    WM_PERSON_CHANGED = 1128,
    WM_PROJECT_CHANGED = 1129,
    WM_CUSTOMER_CHANGED = 1130,
    WM_REMINDER_CHANGED = 1131,
    WM_MINUTE_TICK = 1132,
};

// Kinds of change carried with job and task messages.
enum TChangeKind : int {
    CHANGE_SAVED = 0,
    CHANGE_CREATED = 2,
    CHANGE_DELETED = 3,
    CHANGE_IN_BOX = 5,
};

using TBroadcastHook = std::function<void(int message, long long wParam, long long lParam)>;

// Delivers a change message synchronously to every open window through the installed hook;
// without a hook (command line, tests that do not listen) it goes nowhere.
void BroadcastToForms(int message, long long wParam, long long lParam);
void SetBroadcastHook(TBroadcastHook hook);
