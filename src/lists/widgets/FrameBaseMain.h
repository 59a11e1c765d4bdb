#pragma once

#include "lists/widgets/CustomFrameList.h"

// A list frame that is one of the main window's views.
class TFrameBaseMain : public TCustomFrameList {
    Q_OBJECT
public:
    using TCustomFrameList::TCustomFrameList;

    // Refreshes what depends on today and on the day totals.
    virtual void RefreshToday() = 0;
    // A key the main window offers the view (key code with modifiers); true when used, and the
    // view may change the key.
    virtual bool HandleKey(int& key) { return false; }
};
