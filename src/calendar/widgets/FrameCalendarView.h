#pragma once

#include "lists/widgets/FrameBaseMain.h"

// Base of the calendar views: a main-window view that lists no records, so the list operations
// it inherits do nothing, return 0 or an empty text.
class TFrameCalendarView : public TFrameBaseMain {
    Q_OBJECT
public:
    using TFrameBaseMain::TFrameBaseMain;

    void LocateId(int) override {}
    int GetCurrentId() override { return 0; }
    QString GetCaption() override { return {}; }
    void EditCurrent() override {}
    // The scale setting changed: the view shows its days at the new scale at once.
    virtual void ScaleChanged() {}
};
