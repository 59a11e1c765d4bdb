#pragma once

#include "repeat/PeriodicityRule.h"

class TMyQuery;

// The rule held in the current row of a query over Periodicity (alone or joined to Job);
// NULL columns, as in a job without a rule, read as 0.
TPeriodicityRule ReadPeriodicityRule(const TMyQuery& row);

// True when a stored rule gives other dates than the job's rule. NumRepeat only serves the
// editor; two rules that are both absent (DateBegin 0) are equal whatever else they hold.
bool RuleDiffers(const TPeriodicityRule& stored, const TPeriodicityRule& rule);
