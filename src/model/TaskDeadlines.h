#pragma once

// Open leaf tasks by deadline: passed, due today, and those needing more than an hour a day.
struct TTaskDeadlines {
    int Overdue = 0;
    int DueToday = 0;
    int Tight = 0;
};
