#pragma once

#include <QString>

#include "repeat/PeriodicityRule.h"

// Russian description of a rule, as shown under the repeat button of the job editor, e.g.
// "еженедельно,понедельник,среда, начиная с 01.03.2011". Empty when the job does not repeat.
QString PeriodicityText(const TPeriodicityRule& rule);
