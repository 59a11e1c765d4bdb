#pragma once

class TdmMain;

// Fills an open empty base with demonstration data around today: customers, persons, projects,
// a task tree, a week of jobs, two repeat series, reminders and events, and marks it a demo base.
// Throws EDatabaseError when a row cannot be written.
void FillDemoBase(TdmMain& data);
