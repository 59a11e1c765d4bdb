#pragma once

#include <QDate>
#include <QMetaType>

#include "repeat/PeriodicityRule.h"

Q_DECLARE_METATYPE(TPeriodicityRule)

// A rule of the kind with its three numbers, from begin (and to end when given).
TPeriodicityRule MakeRule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, QDate begin, QDate end = {});
